/*
 * Runs the main window. The constructor lays the template's controls on a page painted with bitmap
 * 185, then links the loading notice, progress window, window host, job runner, conversion queue
 * and preview through callbacks that enable the page, reshow the window or send a stop event.
 * Opening, dropping and converting run as long calls inside handlers; busy_ and converting() keep
 * one from starting inside another while events are pumped. An application-wide event filter
 * swallows Enter and Escape, sends F1 to help and turns navigation keys on the source list into
 * row selections. The close button and close events both end in EndDialog, which ending_ makes act
 * once.
 */
#include "app/main_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/control_classes.h"
#include "app/disc_messages.h"
#include "controls/bitmap_to_region.h"
#include "app/help_page.h"
#include "app/list_cursor.h"
#include "app/loading_dialog.h"
#include "app/main_dialog_template.h"
#include "app/main_preview.h"
#include "app/message_box.h"
#include "app/progress_dialog.h"
#include "app/skin_colours.h"
#include "app/skin_pictures.h"
#include "app/window_host.h"
#include "platform/registry.h"
#include "dvd/disc_services.h"
#include "platform/system_services.h"

namespace app {

QString VersionText() {
  const auto version = platform::registry_get_string(kVersionKey, "");
  // kDefaultVersion is used only when the registry lookup yields no value at all.
  return version ? QString::fromStdString(*version) : QString::fromUtf8(kDefaultVersion);
}

namespace {

// The folder dialog, owned by the main window.
class DialogFolderPicker final : public platform::FolderPicker {
 public:
  explicit DialogFolderPicker(QWidget* owner) : owner_(owner) {}
  std::optional<std::string> choose_folder(const std::string& title, const std::string& start_folder) override {
    const QString chosen = QFileDialog::getExistingDirectory(owner_, QString::fromStdString(title),
                                                             QString::fromStdString(start_folder));
    // An empty path from the dialog means it was cancelled and is reported as no folder.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
  }

 private:
  QWidget* owner_;
};

template <class Table>
void fill_texts(SkinComboBox* box, const Table& table) {
  // Adds one item per row in table order, so each combo index matches the row index the settings
  // store.
  for (const auto& row : table) box->addItem(QString::fromUtf8(row.text));
}

bool is_enter_or_escape(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

// A list cell's chooser or editor (or a part of one): it ends on Enter and cancels on Escape, so
// those keys must reach it, and the list's selection keys belong to it while it is open.
bool is_cell_editor(const QWidget* widget) {
  // Walks from the widget up through its parents, so a widget inside an editor counts as the
  // editor.
  for (; widget; widget = widget->parentWidget())
    if (widget->property("dorvaneCellEditor").toBool()) return true;
  return false;
}

ListKey list_key(int key) {
  switch (key) {
    case Qt::Key_Home:
      return ListKey::Home;
    case Qt::Key_End:
      return ListKey::End;
    case Qt::Key_Up:
      return ListKey::Up;
    case Qt::Key_Down:
      return ListKey::Down;
    case Qt::Key_PageUp:
      return ListKey::PageUp;
    case Qt::Key_PageDown:
      return ListKey::PageDown;
    default:
      // Every other key becomes Other, which list_cursor_row answers with -1 so the list keeps the
      // key.
      return ListKey::Other;
  }
}

// The disc a dropped URL names: a folder, or a folder holding VIDEO_TS's parent.
QString dropped_disc(const QMimeData* data) {
  // Only a single local URL counts; several items or a remote URL give an empty string, which
  // callers read as no disc.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  const QFileInfo info(url.toLocalFile());
  // A folder, or a file whose suffix is iso in any case, is taken as it stands; its contents are
  // not checked here.
  if (info.isDir() || info.suffix().compare(QStringLiteral("iso"), Qt::CaseInsensitive) == 0) return info.absoluteFilePath();
  return {};
}

// The disc is only read: the pointer shows a copy rather than the move a file manager proposes
// within one drive.
void accept_as_copy(QDropEvent* event) {
  // Copy when the source allows it; otherwise the proposed action is kept so the drop is still
  // accepted.
  if (event->possibleActions() & Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
}

// Handed to the engine in the constructor so its long work keeps the window responding; the
// destructor removes it.
void message_pump() { QCoreApplication::processEvents(); }

// The surface every control sits on: bitmap 185. The controls with a see-through face copy what
// lies under them from here.
class MainBackground final : public QWidget {
 public:
  explicit MainBackground(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPixmap background = SkinPictures::instance().bitmap(185, devicePixelRatioF());
    // The picture is stretched over the whole page rather than drawn at its own size.
    if (!background.isNull()) p.drawPixmap(QRect(0, 0, width(), height()), background);
  }
};

}  // namespace

// services_ refers to the injected services or to dvd::disc_services(), and list_ is built from
// it, so services_ is declared before list_.
CMainDialog::CMainDialog(MainDialogServices services)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint),
      services_(services.system ? *services.system : dvd::disc_services()),
      folder_picker_(services.folder_picker),
      list_(services_) {
  // Controls first, then the settings' defaults (already in settings_), the power guard, the
  // loading notice and the progress window.
  page_ = new MainBackground(this);
  page_->setGeometry(0, 0, kMainWidth, kMainHeight);
  controls_.build(MainDialogTemplate(), page_);
  // Without injected inhibitors the desktop ones are used.
  power_guard_ = std::make_unique<PowerTimeoutGuard>(services.inhibitors ? std::move(services.inhibitors)
                                                                         : DesktopPowerInhibitors());
  auto set_enabled = [this](bool enabled) { SetInputEnabled(enabled); };
  // show() is skipped once ending_ is set, so neither the loading notice nor the progress window
  // brings back a window that is closing.
  auto show_main = [this] {
    if (!ending_) show();
  };
  loading_ = std::make_unique<CLoadingDialog>(this, set_enabled, show_main);
  ProgressDialogHooks hooks;
  hooks.set_main_enabled = set_enabled;
  hooks.show_main = show_main;
  hooks.minimise_main = [this] { showMinimized(); };
  hooks.send_stop = [this] {
    QEvent stop(kStopMessageEvent);
    // Sent synchronously, so event() has asked the queue to stop before send_stop returns.
    QCoreApplication::sendEvent(this, &stop);
  };
  hooks.ask_cancel = [] {
    return ShowMessageBox(nullptr, QString::fromUtf8(convert::kCancelQuestion), QStringLiteral("Query"), kMbQuestionYesNo);
  };
  progress_ = std::make_unique<CProgressDialog>(this, std::move(hooks));
  // host_ takes the loading notice and progress window by reference, so both are created before
  // it.
  host_ = std::make_unique<WindowHost>(this, *loading_, *progress_);
  runner_ = std::make_unique<convert::ConversionJobRunner>(job_);
  // The queue uses the source list, settings, runner, services and host, all created above it.
  queue_ = std::make_unique<convert::ConversionQueue>(list_, settings_, *runner_, services_, *host_);
  preview_ = std::make_unique<MainPreview>(controls_, list_.tree(), settings_, [this] { return converting(); },
                                           std::move(services.preview));
  host_->SetPreview(&preview_->Player());

  InitControls();
  // From here on, engine work pumps events, so handlers of this window can run nested inside a
  // load or a conversion.
  engine_set_message_pump(message_pump);
  // The filter sees key events for the whole application; eventFilter narrows them to this window.
  qApp->installEventFilter(this);
}

// Stops the preview first, then unhooks the slider, the host's player, the filter and the pump
// before the progress window, settings save, power guard and notice go.
CMainDialog::~CMainDialog() {
  preview_->Stop();  // a loop still on the stack here would be a fault of its caller
  list_.set_range_slider(nullptr);
  host_->SetPreview(nullptr);
  qApp->removeEventFilter(this);
  engine_set_message_pump(nullptr);
  progress_.reset();
  convert::SaveSettings(settings_);  // an unwritable configuration folder loses only the settings
  power_guard_.reset();
  loading_.reset();
  list_.tree().set_view(nullptr);
  list_.clear_source_list();
}

void CMainDialog::InitControls() {
  setWindowIcon(ApplicationIcon());  // icon 128 drawn at every size
  // Settings are loaded before any control shows them, and handlers are connected only at the end,
  // after the controls hold their values.
  convert::LoadSettings(settings_);
  auto* version = controls_.bind<SkinLabel>(kIdVersion);
  version->SetText(QStringLiteral("Version %1").arg(VersionText()));
  version->show();

  auto* list = controls_.bind<SourceListCtrl>(kIdSourceList);
  list->AttachScrollBars();
  list->Attach(&list_.tree());
  // The preview serves as the list's range slider; the destructor detaches it before anything else
  // is released.
  list_.set_range_slider(preview_.get());

  SkinControls();
  controls_.widget(kIdSeekSlider)->setCursor(Qt::PointingHandCursor);  // the hand over the seek slider
  controls_.widget(kIdPreviewPane)->hide();
  controls_.bind<FadeInPicture>(kIdFadeIn)->Start(BitmapNumber(190), 100);
  // The path field takes no typing; OnBrowseOutputFolder is what changes the folder.
  controls_.widget(kIdOutputFolder)->setEnabled(false);

  fill_texts(controls_.bind<SkinComboBox>(kIdProfile), convert::kProfiles);
  fill_texts(controls_.bind<SkinComboBox>(kIdSize), convert::kFrameSizes);
  fill_texts(controls_.bind<SkinComboBox>(kIdFrameRate), convert::kFrameRates);
  fill_texts(controls_.bind<SkinComboBox>(kIdVideoBitrate), convert::kVideoBitrates);
  fill_texts(controls_.bind<SkinComboBox>(kIdAudioBitrate), convert::kAudioBitrates);
  fill_texts(controls_.bind<SkinComboBox>(kIdChannels), convert::kChannels);
  // These tables are plain strings rather than rows with a text, so they are filled directly;
  // volume texts come from VolumeText per row index.
  for (const char* text : convert::kAspects) controls_.bind<SkinComboBox>(kIdAspect)->addItem(QString::fromUtf8(text));
  for (int row = 0; row < convert::kVolumeRows; ++row)
    controls_.bind<SkinComboBox>(kIdVolume)->addItem(QString::fromStdString(convert::VolumeText(row)));
  for (const char* text : convert::kSplitModes) controls_.bind<SkinComboBox>(kIdSplitMode)->addItem(QString::fromUtf8(text));
  for (const char* text : convert::kTvModes) controls_.bind<SkinComboBox>(kIdTvMode)->addItem(QString::fromUtf8(text));
  ShowSettings();
  ApplyOutputFormatLayout();
  ConnectHandlers();

  setFixedSize(kMainWidth, kMainHeight);
  // A missing picture leaves the window its rectangle.
  const QImage shape = SkinPictures::instance().image(PictureKind::Bitmap, 185);
  // Pixels of kSeeThroughGreen fall outside the window's shape; when BitmapToRegion gives nothing,
  // no mask is set.
  if (const auto region = controls::BitmapToRegion(shape, QColor(kSeeThroughGreen), QColor(0, 0, 0)))
    setMask(*region);
  setWindowTitle(QStringLiteral("Dorvane"));
  setAcceptDrops(true);
  // Click focus together with setFocus in mousePressEvent lets a click on the background take
  // focus from a control.
  setFocusPolicy(Qt::ClickFocus);
}

void CMainDialog::SkinControls() {
  for (const ButtonSkin& skin : MainDialogButtonSkins()) {
    auto* button = controls_.bind<SkinButton>(skin.id);
    // Ids with no button in the template are skipped.
    if (!button) continue;
    button->SetStateIcons(skin.in_icon, skin.out_icon);
    button->SetTransparentFace(false);
    button->SetFrameVisible(false, false);
    // Placement 0 for buttons in check-box mode, 1 for the others; state 3's caption colour is
    // changed only for rows that ask for grey.
    button->SetImagePlacement(button->IsCheckBoxMode() ? 0 : 1);
    if (skin.grey_caption) button->SetStateColor(3, kCaptionGrey);
    if (skin.tooltip) button->SetTipText(QString::fromUtf8(skin.tooltip));
  }
}

void CMainDialog::ShowSettings() {
  // Each stored index selects a row of the tables filled in InitControls.
  controls_.bind<SkinComboBox>(kIdProfile)->SetSelection(settings_.profile_index);
  controls_.bind<SkinComboBox>(kIdSize)->SetSelection(settings_.size_index);
  controls_.bind<SkinComboBox>(kIdFrameRate)->SetSelection(settings_.frame_rate_index);
  controls_.bind<SkinComboBox>(kIdVideoBitrate)->SetSelection(settings_.video_bitrate_index);
  controls_.bind<SkinButton>(kIdKeepAspect)->SetCheck(settings_.keep_aspect ? 1 : 0);
  controls_.bind<SkinComboBox>(kIdAudioBitrate)->SetSelection(settings_.audio_bitrate_index);
  controls_.bind<SkinComboBox>(kIdChannels)->SetSelection(settings_.channels_index);
  controls_.bind<SkinComboBox>(kIdVolume)->SetSelection(settings_.volume_index);
  controls_.bind<PathEdit>(kIdOutputFolder)->SetPathText(QString::fromStdString(settings_.output_folder));
  controls_.bind<SkinButton>(kIdShutdown)->SetCheck(settings_.shutdown_when_done);
  controls_.bind<SkinComboBox>(kIdAspect)->SetSelection(settings_.aspect_index);
  controls_.bind<SkinComboBox>(kIdSplitMode)->SetSelection(settings_.split_mode_index);
  controls_.bind<SkinComboBox>(kIdTvMode)->SetSelection(settings_.tv_mode_index);
}

void CMainDialog::ApplyOutputFormatLayout() {
  // Loading always leaves the MP4 output (format 0), so this is the only layout.
  controls_.bind<SkinButton>(kIdFormatXvid)->SetCheck(1);
  controls_.bind<SkinButton>(kIdFormatVcd)->SetCheck(0);
  controls_.bind<SkinButton>(kIdFormatSvcd)->SetCheck(0);
  for (int id : {kIdProfile, kIdSize, kIdFrameRate, kIdVideoBitrate, kIdAudioBitrate, kIdAspect, kIdProfileLabel,
                 kIdSizeLabel, kIdFrameRateLabel, kIdVideoBitrateLabel, kIdAspectLabel, kIdAudioBitrateLabel})
    controls_.widget(id)->show();
  for (int id : {kIdSplitModeLabel, kIdSplitMode, kIdCustomSplit, kIdCustomSplitUnit, kIdTvModeLabel, kIdTvMode})
    controls_.widget(id)->hide();
  controls_.bind<QLineEdit>(kIdCustomSplit)->setText(QString::number(settings_.custom_split_mb));
}

void CMainDialog::ConnectHandlers() {
  auto clicked = [this](int id, auto handler) {
    // this is the connection's context, so the handler is dropped when the window goes.
    connect(controls_.bind<SkinButton>(id), &QAbstractButton::clicked, this, handler);
  };
  clicked(kIdMinimise, [this] { showMinimized(); });
  clicked(kIdClose, [this] { OnCloseButton(); });
  clicked(kIdOpen, [this] { OnOpen(); });
  clicked(kIdHelp, [] { OpenHelpPage(); });
  clicked(kIdAbout, [this] { ShowAboutDialog(this); });
  clicked(kIdStartConverting, [this] { OnStartConverting(); });
  clicked(kIdBrowseOutput, [this] { OnBrowseOutputFolder(); });
  clicked(kIdShutdown, [this] {
    convert::OnShutdownChecked(settings_, controls_.bind<SkinButton>(kIdShutdown)->GetCheckState() != 0);
  });

  auto selected = [this](int id, void (*handler)(convert::ConversionSettings&, int), bool refresh) {
    auto* box = controls_.bind<SkinComboBox>(id);
    connect(box, &SkinComboBox::SelectionChanged, this, [this, handler, refresh](int sel) {
      // Each combo's change writes its new index into settings_ through its convert handler; only
      // the profile re-reads every setting into the controls.
      handler(settings_, sel);
      if (refresh) ShowSettings();  // a profile also sets the size, the rates and the channels
    });
  };
  selected(kIdProfile, convert::OnProfileSelected, true);
  selected(kIdSize, convert::OnFrameSizeSelected, false);
  selected(kIdFrameRate, convert::OnFrameRateSelected, false);
  selected(kIdVideoBitrate, convert::OnVideoBitrateSelected, false);
  selected(kIdAudioBitrate, convert::OnAudioBitrateSelected, false);
  selected(kIdAspect, convert::OnAspectSelected, false);
}

// Input is enabled exactly when the page holding every control is enabled.
bool CMainDialog::input_enabled() const { return page_->isEnabled(); }

void CMainDialog::SetInputEnabled(bool enabled) { page_->setEnabled(enabled); }

OpenDiscResult CMainDialog::RunOpen(platform::FolderPicker& picker) {
  preview_->Stop();  // the preview's title belongs to the disc that is about to go
  // busy_ covers the whole load, so Open, drops and Start Converting refuse to start from events
  // pumped during it.
  ++busy_;
  const OpenDiscResult result = open_disc(list_, picker, *host_, services_, reader_library_catalogue());
  --busy_;
  controls_.bind<SourceListCtrl>(kIdSourceList)->rows_changed();  // chapter rows arrive without a notice
  // The disc messages are told only after a successful load, not after a cancel or failure.
  if (result == OpenDiscResult::Loaded) TellDiscMessages(*host_, DiscMessagesAfterOpen(list_));
  return result;
}

void CMainDialog::OnOpen() {
  // Ignored while converting or while a load or queue is on the stack.
  if (converting() || busy_) return;
  DialogFolderPicker dialog(this);
  // An injected picker wins over the dialog, which is then built but not used.
  RunOpen(folder_picker_ ? *folder_picker_ : static_cast<platform::FolderPicker&>(dialog));
}

OpenDiscResult CMainDialog::OpenDiscAt(const QString& path) {
  // Refused as Cancelled while converting or while another load or queue runs.
  if (converting() || busy_) return OpenDiscResult::Cancelled;
  // The folder browser gives absolute, clean paths; so does this.
  platform::GivenFolder given(QFileInfo(path).absoluteFilePath().toStdString());
  return RunOpen(given);
}

convert::QueueOutcome CMainDialog::OnStartConverting() {
  // Returns NotStarted while a load or another run is on the stack; busy_ then blocks opens and
  // drops until the queue returns.
  if (busy_) return convert::QueueOutcome::NotStarted;
  ++busy_;
  const convert::QueueOutcome outcome = queue_->RunConversionQueue();
  --busy_;
  return outcome;
}

void CMainDialog::OnBrowseOutputFolder() {
  DialogFolderPicker dialog(this);
  // The field is rewritten only when BrowseOutputFolder returns true.
  if (convert::BrowseOutputFolder(settings_, folder_picker_ ? *folder_picker_ : static_cast<platform::FolderPicker&>(dialog),
                                  converting()))
    controls_.bind<PathEdit>(kIdOutputFolder)->SetPathText(QString::fromStdString(settings_.output_folder));
}

void CMainDialog::OnCloseButton() {
  // Outside a conversion the window ends at once; during one only a Yes answer stops the queue and
  // ends it.
  if (!converting()) {
    EndDialog();
    return;
  }
  if (ShowMessageBox(this, QString::fromUtf8(kConvertingCloseQuestion), QStringLiteral("Information"), kMbInfoYesNo) !=
      kAnswerYes)
    return;
  queue_->RequestStop();
  EndDialog();  // the window's run ends once the queue has returned
}

bool CMainDialog::event(QEvent* event) {
  // The progress window's stop arrives as kStopMessageEvent and is consumed here; every other
  // event goes to QDialog.
  if (event->type() == kStopMessageEvent) {
    queue_->RequestStop();
    return true;
  }
  return QDialog::event(event);
}

bool CMainDialog::HandleListKey(QKeyEvent* key) {
  // Returning true swallows the key; false lets the list handle it.
  if (converting()) return true;  // the list takes no keys while converting
  // Delete is always swallowed, so it never reaches the list.
  if (key->key() == Qt::Key_Delete) return true;
  SourceTree& tree = list_.tree();
  const int count = static_cast<int>(tree.shown_row_count());
  // Example: with 10 shown rows and row 8 selected, Page Down gives clamp(15, 0, 9) = 9, which is
  // selected and the preview told.
  const int row = list_cursor_row(list_key(key->key()), tree.selected_row(), count);
  if (row == -1) return false;
  if (row == -2) return true;
  tree.select_node(tree.node_at_row(row));
  preview_->OnSelectionChanged();
  return true;
}

bool CMainDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only key presses, releases and shortcut overrides for this window or its descendants are
  // looked at; true stops the event.
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != this && !isAncestorOf(widget))) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Enter and Escape never reach the window or any of its controls, save a list cell's chooser.
  const bool editor = is_cell_editor(widget);
  if (is_enter_or_escape(key->key())) return !editor;
  if (type == QEvent::KeyPress && key->key() == Qt::Key_F1) {  // the help request, as the Help button
    OpenHelpPage();
    return true;
  }
  auto* list = controls_.widget(kIdSourceList);
  // Keys inside a cell editor skip HandleListKey, so the editor keeps arrows, Home and End.
  if (type == QEvent::KeyPress && !editor && (widget == list || list->isAncestorOf(widget))) return HandleListKey(key);
  return false;
}

void CMainDialog::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // Only the band above kDragBandHeight acts as a title bar, and only while input is enabled.
  if (event->button() == Qt::RightButton && event->position().y() < kDragBandHeight && input_enabled()) {
    ShowWindowMenu(this, event->globalPosition().toPoint());  // where a title bar's menu would be
    return;
  }
  if (event->button() == Qt::LeftButton && event->position().y() < kDragBandHeight && input_enabled()) {
    dragging_ = true;
    // Keeps the press point's offset from the frame's corner; a press 100 px right of the left
    // edge stays 100 px right while dragging.
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
}

void CMainDialog::mouseMoveEvent(QMouseEvent* event) {
  // Moves only while the left button is still held.
  if (dragging_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - drag_offset_);
}

void CMainDialog::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void CMainDialog::closeEvent(QCloseEvent* event) {
  // Alt+F4 and the task bar end the window at once, also during a conversion: its run ends
  // when the running handler returns.
  event->accept();
  EndDialog();
}

// done(0) ends the run with result 0 and the window is hidden; show_main checks ending_, so
// nothing shows it again.
void CMainDialog::EndDialog() {
  if (ending_) return;  // ending goes through a close event of its own
  ending_ = true;
  preview_->Stop();  // a running preview returns, and with it the window's run
  done(0);
  hide();
}

void CMainDialog::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted only when no load or conversion runs, the page is enabled and the data names one
  // folder or iso file; otherwise the drop is refused.
  if (!converting() && !busy_ && input_enabled() && !dropped_disc(event->mimeData()).isEmpty())
    accept_as_copy(event);
}

void CMainDialog::dropEvent(QDropEvent* event) {
  const QString disc = dropped_disc(event->mimeData());
  // The data is checked again here; OpenDiscAt itself refuses while busy or converting.
  if (disc.isEmpty()) return;
  accept_as_copy(event);
  OpenDiscAt(disc);
}

}  // namespace app
