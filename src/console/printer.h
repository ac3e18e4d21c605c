// The line printer. VONK_PRINTER names it: a file path (printed lines are
// appended to it) or "|command" (each print job is piped to one run of the
// command through /bin/sh -c, for instance "|lp"); unset, lines go to
// PRINTER.TXT in the current directory. The printer is 80 columns wide:
// after the 80th character of a line it ends the line itself, and every
// printed line ends in CR LF.
//
// A print job is everything sent between two endJob calls. Failures are
// printer errors with their numbers (console/errors.h):
//   24  the printer accepted nothing for the time limit (5 s unless set),
//       also a command that does not end within it after its input ended;
//   25  the command stopped reading its input before the job was complete,
//       exited with a status other than 0, or was ended by a signal;
//   57  any other write failure of the device;
//   61  the disk under a printer file is full;
//   68  the printer file cannot be opened, or the command cannot be started
//       (no pipe, no process, or the shell reports 126 / 127: not found).
// Every failure goes to the error handler; when it returns the step is
// performed again:
//   - a printer file is opened again and the job goes on from the first
//     byte the file did not take, so nothing is lost and nothing doubled;
//   - after a time-out a command keeps running and the job goes on where it
//     stopped;
//   - after any other failure of a command, that run is ended and a new run
//     of the command gets the whole job again from its first line, so that
//     a job is always printed whole by one run.
// The printer never dies of SIGPIPE: a command that stops reading is error 25.
//
// Printed text reaches the device as UTF-8: each character of code page 437
// as its Unicode form, the control codes 1 to 31 as their glyphs too, so
// that no control character of a list reaches a terminal showing the file.
//
// A device "PATH.pdf" or "pdf|command" prints each job as a PDF, made by
// the PDF writer the program sets, one page for each printed page (the
// printing code marks them with endPage; a page is never longer than 66
// lines). "PATH.pdf" writes every job to a new file: PATH.pdf, else
// PATH-2.pdf, PATH-3.pdf, ..., never over an existing one, whole or not at
// all. "pdf|command" pipes the job's PDF to one run of the command, as
// "|command" pipes text. Without a PDF writer such a device is error 68.
//
// A device "sheet:" and then "PATH.pdf" or "pdf|command" is a sheet
// printer: the puzzle maker prints worksheets on it in place of its text
// page. Such a job is a finished document (printDocument), delivered as a
// PDF job to the device after "sheet:". Any other device after it is error
// 68; a document that cannot be made is error 68 too.
//
// What a command writes to its standard error is read by the printer; the
// first line of it is kept for the error screen (commandMessage).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vonk {

class Printer {
 public:
  Printer();  // reads VONK_PRINTER
  explicit Printer(std::string device);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Without a handler a failure throws DosError; the job stays as it was, so
  // that a later call goes on with it.
  void setErrorHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }
  // How long the printer may accept nothing before it is error 24.
  void setTimeout(std::chrono::milliseconds limit) { timeout_ = limit; }
  // Makes the PDF of a job from its pages of printed lines (code page 437,
  // without line ends). A failure is thrown as any exception.
  using PdfWriter = std::function<std::string(const std::vector<std::vector<std::string>>& pages)>;
  void setPdfWriter(PdfWriter writer) { pdfWriter_ = std::move(writer); }

  void printerWrite(std::string_view text);
  void printerWriteLine(std::string_view text = {});
  // The printed page ends here. Only a PDF device sees it; text goes on
  // without a form feed.
  void endPage();
  // Ends the print job: the file is closed, or the command gets the end of
  // its input and is waited for. A failure is a printer error. Without a job
  // nothing happens.
  void endJob();
  // "sheet:" stood before the device.
  bool printsSheets() const { return sheets_; }
  // The job is the document `make` returns (the bytes of a PDF), in place
  // of any lines printed: it is made when the job ends, and made again
  // when the error handler returns after it failed (a std::exception it
  // throws is error 68, a DosError its own number). Once made it is sent as
  // a PDF job is, a retry sending the same bytes.
  using Document = std::function<std::string()>;
  void printDocument(Document make) { document_ = std::move(make); }
  // Drops an unfinished job (the operation was given up): a running command
  // is ended before its input is closed, so that it prints nothing of it;
  // a printer file goes back to what it was before the job (cut to its old
  // length, or deleted when the job made it), so that a job reaches it
  // whole or not at all.
  void abandonJob();
  // The device the jobs go to ("sheet:" left out).
  const std::string& device() const { return device_; }
  // The first line the last run of the command wrote to its standard
  // error, as it wrote it (UTF-8 mostly); "" when it wrote nothing.
  const std::string& commandMessage() const { return message_; }

 private:
  bool isPdf() const;
  bool isCommand() const;
  std::string command() const;
  void queue(std::string_view text);
  void endLine();
  void makePdf();
  void makeDocument();
  void writePdfFile();
  void readMessage();
  void flush();
  void open();
  void startCommand();
  void finishCommand();
  [[noreturn]] void failRun(int number, const char* what);
  void stopCommand();
  void cutBack();
  void closeInput();
  // The command has ended within `wait` (it is not reaped).
  bool ended(std::chrono::milliseconds wait);
  // Reaps the command, which has ended or is about to; its wait status.
  int collect();
  // Reaps the command if it ends within `wait`.
  bool reap(std::chrono::milliseconds wait, int& status);
  template <class F>
  void guard(F&& op);

  std::string device_;
  std::function<void(int)> handler_;
  std::chrono::milliseconds timeout_{5000};
  int fd_ = -1;
  pid_t child_ = -1;    // the running command (its own process group)
  int column_ = 0;      // characters in the current printed line
  std::string job_;     // the bytes of the job not yet known to be printed
  std::size_t sent_ = 0;  // how many of them the device has taken
  // A PDF job: its pages of lines so far (the last one still open), and
  // the line being printed.
  PdfWriter pdfWriter_;
  bool sheets_ = false;
  Document document_;  // the job's document, until it is made
  std::vector<std::vector<std::string>> pages_;
  std::string line_;
  int errorFd_ = -1;     // the command's standard error
  std::string message_;  // its first line
  bool messageDone_ = false;
  struct JobStart {         // the printer file before the job
    bool noted = false;
    bool regular = false;   // only a regular file is cut back
    bool created = false;   // the job made it
    off_t length = 0;
    dev_t device = 0;
    ino_t inode = 0;
  } start_;
};

}  // namespace vonk
