// The window's side of opening a disc and running the queue: the skinned message box over the
// main window, the loading notice and the progress window. The twin of the command line's
// terminal host. User-interface thread only.
#pragma once

#include <QWidget>

#include "convert/queue_host.h"
#include "dvd/open_disc_host.h"

namespace app {

class CLoadingDialog;
class CProgressDialog;

class WindowHost final : public QueueHost, public OpenDiscHost {
 public:
  WindowHost(QWidget* owner, CLoadingDialog& loading, CProgressDialog& progress)
      : owner_(owner), loading_(loading), progress_(progress) {}

  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void ShowLoadingNotice() override;
  void CloseLoadingNotice() override;
  void OpenProgress(const std::string& item_text) override;
  void UpdateProgress(int position, const std::string& status) override;
  void CloseProgress() override;
  bool PreviewStopped() override { return true; }  // the preview pane does not play yet
  void StopPreview() override {}

 private:
  QWidget* owner_;
  CLoadingDialog& loading_;
  CProgressDialog& progress_;
};

}  // namespace app
