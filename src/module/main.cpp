#include "console/cmdline.h"
#include "console/realmachine.h"
#include "flows/mainmenu.h"
#include "paper/lazy.h"

int main(int argc, char** argv) {
  if (int status = vonk::handleCommandLine(argc, argv, "module"); status >= 0) return status;
  return vonk::runOnTerminal("MODULE", [](vonk::Platform& p) {
    // A printer "PATH.pdf" or "pdf|command" gets each job as PDF pages on
    // the system's paper.
    p.printer.setPdfWriter(
        [](const std::vector<vonk::paper::TextPage>& pages) { return vonk::paper::lazy::textPagesPdf(pages, vonk::paper::systemPaper()); });
    vonk::runModule(p);
  });
}
