// System calls made to fail or to wait, for the faults a disk rig cannot
// make: a seccomp filter on the calling thread (and on whatever it starts
// afterwards). Meant for a forked child, since a filter cannot be taken back.
#pragma once
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

namespace vonk::test {

#if defined(__x86_64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned kAuditArch = 0;  // no filters: the tests skip
#endif

// Installs a filter answering each listed call with `action`; flags as for
// seccomp(2). The result of the seccomp call: -1 when filters are not to be
// had here.
inline int installFilter(std::initializer_list<long> calls, unsigned action, unsigned flags = 0) {
  if (kAuditArch == 0) return -1;
  std::vector<sock_filter> f;
  f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
  f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  for (long nr : calls) {
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, action));
  }
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog prog{static_cast<unsigned short>(f.size()), f.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &prog));
}

// The listed calls fail with errno `error` from now on.
inline bool failCalls(std::initializer_list<long> calls, int error) {
  return installFilter(calls, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)) == 0;
}

// The listed calls wait from now on until a supervisor answers them: the
// listener descriptor to receive them from (SECCOMP_IOCTL_NOTIF_RECV), or -1.
inline int holdCalls(std::initializer_list<long> calls) {
  return installFilter(calls, SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER);
}

// Waits for the next held call on a listener; false when there is none.
inline bool nextHeldCall(int listener) {
  seccomp_notif n{};
  return ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &n) == 0;
}

// Runs body in a forked child and gives its exit status (body's result),
// 77 when the child could not install what it needed, -1 when it died.
inline constexpr int kNoFilter = 77;
inline int inChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
  return WEXITSTATUS(st);
}

}  // namespace vonk::test
