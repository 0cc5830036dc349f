// The notice shown while a disc is read: a small borderless window centred over the main window,
// which stays disabled while the notice is up. Enter and Escape leave it up.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "app/dialog_background.h"

namespace app {

inline constexpr int kLoadingLabel = 1050;

class LoadingNoticeWindow;

class CLoadingDialog {
 public:
  // `set_main_enabled` enables or disables the main window's input; `show_main` shows it again
  // unless it is ending.
  CLoadingDialog(QWidget* main_window, std::function<void(bool)> set_main_enabled, std::function<void()> show_main);
  ~CLoadingDialog();  // destroys a notice that is still up and enables the main window again
  CLoadingDialog(const CLoadingDialog&) = delete;
  CLoadingDialog& operator=(const CLoadingDialog&) = delete;

  void Show();
  void Close();
  bool shown() const { return shown_; }
  QWidget* window() const;

 private:
  void destroy();
  QWidget* main_window_;
  std::function<void(bool)> set_main_enabled_;
  std::function<void()> show_main_;
  std::unique_ptr<LoadingNoticeWindow> window_;
  bool shown_ = false;
};

}  // namespace app
