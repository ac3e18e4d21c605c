// The line printer. VONK_PRINTER names it: a file path (printed lines are
// appended to it) or "|command" (each print job is piped to one run of the
// command, for instance "|lp"); unset, lines go to PRINTER.TXT in the
// current directory. The printer is 80 columns wide: after the 80th
// character of a line it ends the line itself, and every printed line ends
// in CR LF.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vonk {

class Printer {
 public:
  Printer();  // reads VONK_PRINTER
  explicit Printer(std::string device) : device_(std::move(device)) {}
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  void setErrorHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }
  void printerWrite(std::string_view text);
  void printerWriteLine(std::string_view text = {});
  // Ends the print job: the file is closed, or the command gets the end of
  // its input and is waited for. A failure is a printer error.
  void endJob();
  // Drops an unfinished job without waiting (the operation was given up).
  void abandonJob();
  const std::string& device() const { return device_; }

 private:
  void send(std::string_view bytes);
  void open();
  void closeDevice(bool check);
  template <class F>
  void guard(F&& op);

  std::string device_;
  std::function<void(int)> handler_;
  int fd_ = -1;
  int child_ = -1;  // pid of the printer command
  int column_ = 0;  // characters in the current printed line
};

}  // namespace vonk
