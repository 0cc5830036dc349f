// The main window: a borderless, picture-shaped window that holds every control of template 102,
// the output settings, the conversion job and queue, the source list, the loading notice and the
// progress window. Opening a disc and converting run inside its handlers; the conversion keeps the
// window alive by pumping events after every packet, so its other handlers (close button, keys)
// run nested and only set flags or ask the queue to stop.
//
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QString>
#include <memory>

#include "app/dialog_template.h"
#include "app/power_timeout_guard.h"
#include "convert/conversion_job.h"
#include "convert/conversion_queue.h"
#include "convert/conversion_queue_job.h"
#include "convert/conversion_settings.h"
#include "dvd/open_disc.h"
#include "dvd/preview_player.h"
#include "dvd/source_list.h"

namespace platform {
class SystemServices;
class FolderPicker;
}  // namespace platform

namespace app {

class CLoadingDialog;
class CProgressDialog;
class WindowHost;
class MainPreview;

// The stop message the progress window sends to the main window.
inline constexpr int kStopMessage = 0x13FF;
inline constexpr QEvent::Type kStopMessageEvent = static_cast<QEvent::Type>(QEvent::User + kStopMessage);

inline constexpr const char* kConvertingCloseQuestion = "Converting now, are you sure to cancel?";
inline constexpr const char* kDefaultVersion = "4.38";
inline constexpr const char* kVersionKey = "Software\\Dorvane\\General\\Version";

// The version text from the registry store, or "4.38" without one.
QString VersionText();

struct MainDialogServices {
  platform::SystemServices* system = nullptr;        // null: this machine's
  std::unique_ptr<PowerInhibitors> inhibitors;       // null: the desktop's over D-Bus
  platform::FolderPicker* folder_picker = nullptr;   // null: the folder dialog
  PreviewRuntime preview;                            // the preview's clock, pump and sound output
};

class CMainDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CMainDialog(MainDialogServices services = {});
  ~CMainDialog() override;

  // The Open button: pick a folder and load it.
  void OnOpen();
  // Loads the disc in `path` (a DVD folder) as the Open button would, without the picker.
  OpenDiscResult OpenDiscAt(const QString& path);
  // Start Converting: runs the whole queue; returns when it has ended.
  convert::QueueOutcome OnStartConverting();
  // The close button's rule: during a conversion it asks first.
  void OnCloseButton();
  void OnBrowseOutputFolder();

  bool ending() const { return ending_; }
  bool converting() const { return queue_->converting(); }
  bool input_enabled() const;
  void SetInputEnabled(bool enabled);

  convert::ConversionQueue& queue() { return *queue_; }
  SourceList& source_list() { return list_; }
  convert::ConversionSettings& settings() { return settings_; }
  const DialogControls& controls() const { return controls_; }
  CProgressDialog& progress() { return *progress_; }
  CLoadingDialog& loading() { return *loading_; }
  MainPreview& preview() { return *preview_; }
  QWidget* page() const { return page_; }

  // Puts the settings into the controls (without change notifications).
  void ShowSettings();

  void accept() override {}  // neither Enter nor Escape ends the window
  void reject() override {}

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dropEvent(QDropEvent*) override;

 private:
  void InitControls();
  void SkinControls();
  void ApplyOutputFormatLayout();
  void ConnectHandlers();
  bool HandleListKey(QKeyEvent* key);
  // Ends the window's run (at once when no handler runs, else once it has returned).
  void EndDialog();
  OpenDiscResult RunOpen(platform::FolderPicker& picker);

  platform::SystemServices& services_;
  platform::FolderPicker* folder_picker_;
  QWidget* page_ = nullptr;  // every control; disabled while a notice or the progress window is up
  DialogControls controls_;
  convert::ConversionSettings settings_;
  convert::CConversionJob job_;
  std::unique_ptr<PowerTimeoutGuard> power_guard_;
  std::unique_ptr<CLoadingDialog> loading_;
  std::unique_ptr<CProgressDialog> progress_;
  std::unique_ptr<WindowHost> host_;
  SourceList list_;
  std::unique_ptr<MainPreview> preview_;
  std::unique_ptr<convert::ConversionJobRunner> runner_;
  std::unique_ptr<convert::ConversionQueue> queue_;
  int busy_ = 0;         // long handlers (disc load, queue) on the stack
  bool ending_ = false;  // the window's run has been told to end
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace app
