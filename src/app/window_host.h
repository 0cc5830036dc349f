// The window's side of opening a disc and running the queue: the skinned message box over the
// main window, the loading notice and the progress window. The twin of the command line's
// terminal host. User-interface thread only.
#pragma once

#include <QWidget>

#include "convert/queue_host.h"
#include "dvd/open_disc_host.h"
#include "dvd/preview_player.h"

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
  // The window's preview player (null: none), which the queue stops before it converts.
  void SetPreview(PreviewPlayer* player) { preview_ = player; }
  bool PreviewStopped() override { return !preview_ || preview_->state() == PlayerState::Stopped; }
  void StopPreview() override {
    if (preview_) preview_->preview_stop();
  }

 private:
  QWidget* owner_;
  CLoadingDialog& loading_;
  CProgressDialog& progress_;
  PreviewPlayer* preview_ = nullptr;
};

}  // namespace app
