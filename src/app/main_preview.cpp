#include "app/main_preview.h"

#include <QMouseEvent>

#include "app/control_classes.h"
#include "app/dialog_template.h"
#include "app/main_dialog_template.h"
#include "app/skin_pictures.h"
#include "convert/conversion_settings.h"

namespace app {

namespace {

// The seek bar's pictures: the thumb in three frames (normal, mouse over, pressed) and the
// channel right and left of it; the left one gives the bar its size.
constexpr int kSeekThumbBitmap = 137;
constexpr int kSeekRightBitmap = 138;
constexpr int kSeekLeftBitmap = 139;
constexpr int kSeekThumbFrameWidth = 6;
constexpr int kSeekThumbFrameHeight = 12;

}  // namespace

MainPreview::MainPreview(const DialogControls& controls, SourceTree& tree, const convert::ConversionSettings& settings,
                         std::function<bool()> converting, PreviewRuntime runtime)
    : controls_(controls),
      settings_(settings),
      converting_(std::move(converting)),
      pane_(controls.bind<PreviewPane>(kIdPreviewPane)),
      player_(std::make_unique<PreviewPlayer>(tree, *this, std::move(runtime))) {
  // The screen's depth does not matter here: the pane scales 32-bit pictures on any screen.
  player_->set_bits_per_pixel(32);

  auto* seek = controls_.bind<SeekSlider>(kIdSeekSlider);
  seek->SetThumbBitmap(BitmapNumber(kSeekThumbBitmap), kSeekThumbFrameWidth, kSeekThumbFrameHeight);
  seek->SetChannelBitmaps(BitmapNumber(kSeekRightBitmap), BitmapNumber(kSeekLeftBitmap));
  seek->setRange(0, 100);
  seek->setSingleStep(0);  // the arrow keys do not move it
  seek->setTickInterval(5);
  seek->setPageStep(5);
  connect(seek, &SeekSlider::Scrolled, this, [this] { player_->preview_seek(); });

  connect(controls_.bind<RangeSlider>(kIdRangeSlider), &RangeSlider::RangeChanged, this,
          [this] { player_->on_range_changed(); });

  connect(controls_.bind<SkinButton>(kIdPlay), &QAbstractButton::clicked, this, [this] { OnPlay(); });
  connect(controls_.bind<SkinButton>(kIdPause), &QAbstractButton::clicked, this, [this] { OnPause(); });
  connect(controls_.bind<SkinButton>(kIdStopPlay), &QAbstractButton::clicked, this, [this] { Stop(); });

  auto* list = controls_.bind<SourceListCtrl>(kIdSourceList);
  connect(list, &SourceListCtrl::RowClicked, this, [this] { OnSelectionChanged(); });
  connect(list, &SourceListCtrl::RowDoubleClicked, this, [this] { OnSelectionChanged(); });
  list->installEventFilter(this);  // right clicks: the list itself ignores them
}

MainPreview::~MainPreview() {
  if (auto* list = controls_.widget(kIdSourceList)) list->removeEventFilter(this);
}

void MainPreview::OnSelectionChanged() { player_->on_selection_changed(); }

void MainPreview::OnPlay() {
  // The preview is paced at the output's frame rate.
  player_->set_frame_rate_index(settings_.frame_rate_index);
  player_->preview_play();
}

bool MainPreview::eventFilter(QObject*, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    OnSelectionChanged();
  return false;
}

void MainPreview::set_limits_and_thumbs(double lower_limit, double upper_limit, double low, double high) {
  player_->set_range_slider(lower_limit, upper_limit, low, high);
}

void MainPreview::show_picture_pane(bool shown) {
  pane_->ClearPicture();  // a new run never shows the last run's picture
  pane_->setVisible(shown);
  controls_.widget(kIdFadeIn)->setVisible(!shown);
}

void MainPreview::draw_picture(const uint8_t* pixels, int width, int height, int bits_per_pixel) {
  pane_->SetPicture(pixels, width, height, bits_per_pixel);
}

void MainPreview::set_seek_range(int minimum, int maximum) {
  controls_.bind<SeekSlider>(kIdSeekSlider)->setRange(minimum, maximum);
}

void MainPreview::set_seek_position(int position) {
  auto* seek = controls_.bind<SeekSlider>(kIdSeekSlider);
  // While the user holds the thumb the bar is theirs; the release seeks.
  if (!seek->isSliderDown()) seek->setValue(position);
}

int MainPreview::seek_position() const { return controls_.bind<SeekSlider>(kIdSeekSlider)->value(); }

int MainPreview::seek_maximum() const { return controls_.bind<SeekSlider>(kIdSeekSlider)->maximum(); }

void MainPreview::show_pause_button(bool pause_shown) {
  controls_.widget(kIdPause)->setVisible(pause_shown);
  controls_.widget(kIdPlay)->setVisible(!pause_shown);
}

void MainPreview::set_range_slider(double minimum, double maximum, double left, double right) {
  auto* slider = controls_.bind<RangeSlider>(kIdRangeSlider);
  slider->SetLimits(minimum, maximum);
  slider->SetThumbs(left, right);
}

void MainPreview::range_thumbs(double& left, double& right) const {
  controls_.bind<RangeSlider>(kIdRangeSlider)->GetThumbs(left, right);
}

}  // namespace app
