/*
 * Passes the queue's and the disc opener's host calls on to the Qt dialogs, turning each
 * std::string into a QString with fromStdString, which reads the bytes as UTF-8.
 */
#include "app/window_host.h"

#include "app/loading_dialog.h"
#include "app/message_box.h"
#include "app/progress_dialog.h"

namespace app {

int WindowHost::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // Shows the box over owner_ and returns its answer unchanged.
  return app::ShowMessageBox(owner_, QString::fromStdString(text), QString::fromStdString(caption), flags);
}

void WindowHost::ShowLoadingNotice() { loading_.Show(); }
void WindowHost::CloseLoadingNotice() { loading_.Close(); }
void WindowHost::OpenProgress(const std::string& item_text) { progress_.Open(QString::fromStdString(item_text)); }
void WindowHost::UpdateProgress(int position, const std::string& status) {
  progress_.Update(position, QString::fromStdString(status));
}
void WindowHost::CloseProgress() { progress_.Close(); }

}  // namespace app
