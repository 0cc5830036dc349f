// The main window's preview: the picture pane with the idle picture in its place, the seek bar, the
// range slider and the Play, Pause and Stop buttons, tied to a PreviewPlayer. It sets those
// controls up, forwards their notifications and the source list's clicks to the player, and is
// the window the player draws into (PreviewWindow) and the range slider the source list sets when
// a disc opens (RangeSliderSink).
//
//   preview_ = std::make_unique<MainPreview>(controls_, list_.tree(), settings_, [this] { return converting(); });
//   list_.set_range_slider(preview_.get());
//   ...
//   preview_->Stop();   // before a conversion, before another disc, when the window goes
//
// The Play button's handler runs the player's loop, which pumps events: every other handler of
// the window runs nested inside it and only changes the player's state. Stop() ends a running
// loop once control returns to it; destroy this object only when no loop is on the stack.
// User-interface thread only.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "dvd/preview_player.h"
#include "dvd/source_list.h"

namespace convert {
struct ConversionSettings;
}

namespace app {

class DialogControls;
class CPreviewPane;

class MainPreview final : public QObject, public PreviewWindow, public RangeSliderSink {
  Q_OBJECT

 public:
  // `controls`: the main window's controls (template 102), which outlive this object.
  // `converting`: the window's converting flag. `runtime`: the loop's clock, pump and sound.
  MainPreview(const DialogControls& controls, SourceTree& tree, const convert::ConversionSettings& settings,
              std::function<bool()> converting, PreviewRuntime runtime = {});
  ~MainPreview() override;

  PreviewPlayer& Player() { return *player_; }
  CPreviewPane& Pane() const { return *pane_; }

  // The list's selection moved (a click, a double click, a right click or the window's list
  // keys): the range slider takes the selected row's range.
  void OnSelectionChanged();
  // The buttons.
  void OnPlay();
  void OnPause() { player_->preview_pause(); }
  // Stop: Play shown again; a running loop ends when control is back in it.
  void Stop() { player_->preview_stop(); }
  bool Stopped() const { return player_->state() == PlayerState::Stopped; }

  // RangeSliderSink.
  void set_limits_and_thumbs(double lower_limit, double upper_limit, double low, double high) override;

  // PreviewWindow.
  bool converting() const override { return converting_(); }
  void show_picture_pane(bool shown) override;
  void draw_picture(const uint8_t* pixels, int width, int height, int bits_per_pixel) override;
  void set_seek_range(int minimum, int maximum) override;
  void set_seek_position(int position) override;
  int seek_position() const override;
  int seek_maximum() const override;
  void show_pause_button(bool pause_shown) override;
  void set_range_slider(double minimum, double maximum, double left, double right) override;
  void range_thumbs(double& left, double& right) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const DialogControls& controls_;
  const convert::ConversionSettings& settings_;
  std::function<bool()> converting_;
  CPreviewPane* pane_;
  std::unique_ptr<PreviewPlayer> player_;
};

}  // namespace app
