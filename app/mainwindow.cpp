// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/accessibility.h"
#include "app/appicon.h"
#include "app/errorbox.h"
#include "app/facebutton.h"
#include "app/groupframe.h"
#include "app/linklabel.h"
#include "app/missrow.h"
#include "app/objectnames.h"
#include "app/readeroutcome.h"
#include "app/resizerpanel.h"
#include "app/segmentedprogressbar.h"
#include "app/suggestionworker.h"
#include "app/textpane.h"
#include "base/commandline.h"
#include "base/programfolder.h"
#include "channel/requestframe.h"
#include "forms/baseforms.h"
#include "lookup/dictionaryfolder.h"
#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "query/readerquery.h"
#include "query/selectionquery.h"
#include "speech/speech.h"
#include "text/windows1252.h"

namespace zefirano {

namespace {

constexpr QSize kClientSize(701, 527);
const QColor kPanelColour(240, 202, 166);
const QColor kMoneyGreen(192, 220, 192);

QFont courier(int points, bool bold = false, bool underline = false) {
  QFont font(QStringLiteral("Courier New"), points);
  font.setStyleHint(QFont::TypeWriter);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

void fillBackground(QWidget* widget, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, colour);
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
}

// The owner of the user's settings, kept between runs in ~/.config/zefirano/zefirano.conf.
const QString kSettingsOwner = QStringLiteral("zefirano");

// Whether a lookup also looks for the base forms of the query.
constexpr const char* kBaseFormsKey = "lookup/baseForms";
// The reader's zoom step.
constexpr const char* kZoomKey = "view/zoomStep";

// The largest settings file read: the window's own is a few lines long.
constexpr off_t kMaxSettingsFile = 1 << 20;

// The settings are read and written only when their file is a regular file of at most
// kMaxSettingsFile bytes, or absent: a FIFO there would hold the window for ever before it
// shows, a device would feed it without end, and a huge file (a sparse gigabyte) would take
// seconds and gigabytes to parse. Otherwise the defaults hold, and standard error says so once.
bool settingsFileUsable() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       "/" + kSettingsOwner + "/" + kSettingsOwner + ".conf";
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    return true;  // absent, or out of reach: QSettings reports what fails
  }
  const bool regular = S_ISREG(status.st_mode);
  if (regular && status.st_size <= kMaxSettingsFile) return true;
  static bool told = false;
  if (!told) {
    told = true;
    zefirano::cli::printError(zefirano::cli::kLauncherProgram,
                              path.toStdString() +
                                  (regular ? ": larger than 1 MiB" : ": not a regular file") +
                                  "; the settings are neither read nor saved");
  }
  return false;
}

// Where a control stands in the designed 701 x 527 client area, and its font.
struct Placement {
  const char* name;  // the control's objectName: its described name
  QRect bounds;      // in its parent, at the designed size
  int points = 0;    // Courier New of this size; 0 keeps the font of the parent
  bool bold = false;
  bool underline = false;
  bool autoSize = false;  // a label that takes the size of its text after each rescaling
};

// The controls inside the group box, in the order of the stored layout: the order they are made
// in and the order the resizer rescales them.
enum Control {
  kSourceLabel,
  kResultLabel,
  kHomePageLink,
  kTranslateButton,
  kResultPane,
  kQueryEdit,
  kSourcePane,
  kSweepBox,
  kProgressBar,
  kExitButton,
  kInstructions,
};

// The miss row lies over the top of the result pane, inside its frame.
const Placement kMissRow = {objectname::kMissRow, {10, 338, 661, 26}};

const Placement kPanel = {objectname::kResizerPanel, {0, 0, 701, 527}};
const Placement kFrame = {objectname::kFrame, {8, 8, 681, 513}, 10};
const Placement kControls[] = {
    {objectname::kSourceLabel, {8, 86, 72, 16}, 10, false, false, true},
    {objectname::kResultLabel, {8, 317, 80, 16}, 10, false, false, true},
    {objectname::kHomePageLink, {553, 316, 120, 15}, 9, false, true, true},
    {objectname::kTranslateButton, {80, 360, 425, 25}, 14, true},
    {objectname::kResultPane, {8, 336, 665, 169}, 10},
    {objectname::kQueryEdit, {72, 16, 601, 24}, 10},
    {objectname::kSourcePane, {8, 104, 665, 207}, 10},
    {objectname::kSweepBox, {480, 84, 193, 17}, 10},
    {objectname::kProgressBar, {112, 315, 425, 17}},
    {objectname::kExitButton, {600, 24, 73, 33}, 10},
    {objectname::kInstructions, {8, 24, 585, 57}, 10},
};

// Names and places control as placement says.
template <class Widget>
Widget* place(Widget* control, const Placement& placement) {
  control->setObjectName(QString::fromLatin1(placement.name));
  control->setGeometry(placement.bounds);
  if (placement.points > 0) {
    control->setFont(courier(placement.points, placement.bold, placement.underline));
  }
  return control;
}

QString fromWindows1252(const std::string& bytes) {
  return QString::fromStdString(zefirano::utf8FromWindows1252(bytes));
}

std::string toWindows1252(const QString& text) {
  return zefirano::windows1252FromUtf8(text.toStdString());
}

// What the row says of an error that ended a reader's lookup: in Italian, with the path and the
// cause. Standard error hears it once, the first time.
QString italianErrorText(const std::exception& error) {
  QString text;
  const auto* ioError = dynamic_cast<const zefirano::IoError*>(&error);
  if (ioError == nullptr) {
    text = QStringLiteral("Errore: %1").arg(QString::fromUtf8(error.what()));
  } else {
    using Kind = zefirano::IoError::Kind;
    QString path = QString::fromStdString(ioError->path());
    QString cause;
    switch (ioError->kind()) {
      case Kind::kFileNotFound:
        cause = QStringLiteral("il file non esiste");
        break;
      case Kind::kInvalidFilename:
        // The file's folder is missing: the dictionary folder is named, not the file.
        path =
            QString::fromStdString(std::filesystem::path(ioError->path()).parent_path().string());
        cause = QStringLiteral("la cartella del dizionario non esiste");
        break;
      case Kind::kTooManyOpenFiles:
        cause = QStringLiteral("troppi file aperti");
        break;
      case Kind::kAccessDenied:
        cause = QStringLiteral("accesso negato");
        break;
      case Kind::kLineTooLong:
        cause = QStringLiteral("una riga è troppo lunga");
        break;
      case Kind::kFileTruncated:
        cause = QStringLiteral("il file si è accorciato durante la lettura");
        break;
      case Kind::kFileChanged:
        cause = QStringLiteral("il file è cambiato durante la lettura");
        break;
      case Kind::kHost:
        cause = QStringLiteral("errore di lettura %1 (%2)")
                    .arg(ioError->hostError())
                    .arg(QString::fromLocal8Bit(std::strerror(ioError->hostError())));
        break;
    }
    text = path.isEmpty() ? QStringLiteral("Errore del dizionario: %1").arg(cause)
                          : QStringLiteral("Errore del dizionario: %1: %2").arg(path, cause);
  }
  static QString told;
  if (text != told) {
    told = text;
    zefirano::cli::printError(zefirano::cli::kLauncherProgram, text.toStdString());
  }
  return text;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), resultLines_(nullptr), progress_(nullptr) {
  installAccessibility();
  setObjectName(QString::fromLatin1(objectname::kWindow));
  setWindowTitle(QString::fromUtf8(zefirano::kApplicationTitle));
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(paintAppIcon(size)));
  setWindowIcon(icon);
  setFont(courier(10));
  resize(kClientSize);
  createControls();
  createPopupMenu();
  watchContextMenus();
  nameForAssistiveTechnologies();
  resultLines_ = PaneResultLines(resultPane_);
  progress_ = ProgressBarSink(progressBar_);
  sourcePane_->setFocus();
}

MainWindow::~MainWindow() {
  if (suggestionThread_ != nullptr) {
    suggestionThread_->quit();
    suggestionThread_->wait();
  }
  // The pronunciation stops within a tenth of a second, so the program ends at once.
  speechThread_.request_stop();
  if (speechThread_.joinable()) speechThread_.join();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  stopSpeaking();
  QWidget::closeEvent(event);
}

void MainWindow::createControls() {
  resizerPanel_ = place(new ResizerPanel(kClientSize, this), kPanel);
  fillBackground(resizerPanel_, kPanelColour);
  resizerPanel_->setFocusPolicy(Qt::NoFocus);

  // The group box's caption is the window's title in capitals.
  const QString caption = QString::fromUtf8(zefirano::kApplicationTitle).toUpper();
  frame_ = place(new GroupFrame(QStringLiteral("  %1  ").arg(caption), resizerPanel_), kFrame);
  fillBackground(frame_, kPanelColour);
  resizerPanel_->addControl(frame_, kFrame.autoSize);

  // Made in the order of the table, each placed by its row.
  auto add = [this](auto* control, Control which) {
    place(control, kControls[which]);
    resizerPanel_->addControl(control, kControls[which].autoSize);
    return control;
  };
  sourceLabel_ = add(new QLabel(QStringLiteral("ENGLISH :"), frame_), kSourceLabel);
  resultLabel_ = add(new QLabel(QStringLiteral("ITALIANO :"), frame_), kResultLabel);
  homePageLink_ = add(new LinkLabel(QStringLiteral(ZEFIRANO_HOME_PAGE), frame_), kHomePageLink);
  translateButton_ = add(new QPushButton(QStringLiteral("TRADUZIONE"), frame_), kTranslateButton);
  resultPane_ = add(new TextPane(frame_), kResultPane);
  queryEdit_ = add(new QLineEdit(frame_), kQueryEdit);
  sourcePane_ = add(new TextPane(frame_), kSourcePane);
  sweepBox_ = add(new QCheckBox(QStringLiteral("FRASI E SOTTOSTRINGHE"), frame_), kSweepBox);
  progressBar_ = add(new SegmentedProgressBar(frame_), kProgressBar);
  exitButton_ = add(new FaceButton(QStringLiteral("ESCI"), frame_), kExitButton);
  instructions_ = add(new QLabel(QStringLiteral("INCOLLARE QUI SOTTO IL TESTO DA TRADURRE [F3] - "
                                                "SELEZIONARE UNA O PIU' PAROLE, QUINDI [F2] PER "
                                                "TRADURRE - COPIARE LA TRADUZIONE IN MEMORIA [F4]"),
                                 frame_),
                      kInstructions);

  // Over the result pane, and rescaled with it.
  missRow_ = place(new MissRow(frame_), kMissRow);
  resizerPanel_->addControl(missRow_);
  missRow_->hide();
  connect(missRow_, &MissRow::suggestionChosen, this, &MainWindow::chooseSuggestion);
  lookupRow_ = place(new QLabel(frame_), {objectname::kLookupRow, kMissRow.bounds});
  lookupRow_->setTextFormat(Qt::PlainText);
  lookupRow_->setAutoFillBackground(true);
  lookupRow_->setContentsMargins(4, 0, 4, 0);
  lookupRow_->setFocusPolicy(Qt::NoFocus);
  resizerPanel_->addControl(lookupRow_);
  lookupRow_->hide();

  for (QLabel* label : {sourceLabel_, resultLabel_, static_cast<QLabel*>(homePageLink_)}) {
    label->setFocusPolicy(Qt::NoFocus);
  }

  translateButton_->setAutoDefault(false);
  translateButton_->setFocusPolicy(Qt::NoFocus);
  translateButton_->hide();
  connect(translateButton_, &QPushButton::clicked, this, &MainWindow::lookUpQueryBox);

  queryEdit_->setFocusPolicy(Qt::NoFocus);
  queryEdit_->hide();
  // As long as the longest text the channel hands over, well past a line edit's default.
  queryEdit_->setMaxLength(static_cast<int>(zefirano::kMaxRequestText));

  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setFocusPolicy(Qt::NoFocus);

  fillBackground(exitButton_, palette().color(QPalette::Button));
  connect(exitButton_, &QPushButton::clicked, this, &MainWindow::close);

  // The check box shows its focus by a frame in the selection's colour, as the panes do.
  sweepBox_->setStyleSheet(
      QStringLiteral("QCheckBox { border: 2px solid transparent; }"
                     "QCheckBox:focus { border-color: palette(highlight); }"));

  instructions_->setWordWrap(true);
  instructions_->setAlignment(Qt::AlignCenter);
  instructions_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  instructions_->setLineWidth(1);
  fillBackground(instructions_, kMoneyGreen);
  instructions_->setFocusPolicy(Qt::NoFocus);

  // The suggestions of a miss, while shown, come after the result pane.
  setTabOrder(sourcePane_, resultPane_);
  QWidget* previous = resultPane_;
  for (int i = 0; i < MissRow::kMaxSuggestions; ++i) {
    setTabOrder(previous, missRow_->suggestionButton(i));
    previous = missRow_->suggestionButton(i);
  }
  setTabOrder(previous, sweepBox_);
  setTabOrder(sweepBox_, exitButton_);
}

void MainWindow::createPopupMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QString::fromLatin1(objectname::kPopupMenu));
  popupMenu_->setToolTipsVisible(true);
  // The keys act from whichever control has the focus, with no other modifier held.
  for (const Command& command : kCommands) {
    auto* action = new QAction(this);
    if (command.key != QKeyCombination(Qt::Key_unknown)) {
      action->setShortcut(QKeySequence(command.key));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, command.run);
    if (command.item != nullptr) {
      action->setObjectName(QString::fromLatin1(command.item));
      action->setText(QString::fromUtf8(command.caption));
      action->setShortcutVisibleInContextMenu(true);
      popupMenu_->addAction(action);
    }
    addAction(action);
    commandActions_.push_back(action);
  }
  translateAction_ = findChild<QAction*>(QString::fromLatin1(objectname::kTranslateItem));
  pasteAction_ = findChild<QAction*>(QString::fromLatin1(objectname::kPasteItem));
  copyAction_ = findChild<QAction*>(QString::fromLatin1(objectname::kCopyItem));
  speakAction_ = findChild<QAction*>(QString::fromLatin1(objectname::kSpeakItem));

  // Escape stops the pronunciation; only while there is one, so that Escape keeps its other
  // uses.
  stopSpeakingAction_ = new QAction(this);
  stopSpeakingAction_->setShortcut(QKeySequence(Qt::Key_Escape));
  stopSpeakingAction_->setShortcutContext(Qt::WindowShortcut);
  stopSpeakingAction_->setEnabled(false);
  connect(stopSpeakingAction_, &QAction::triggered, this, &MainWindow::stopSpeaking);
  addAction(stopSpeakingAction_);

  // The base-form lookup: no shortcut key, ticked unless the user has unticked it before.
  popupMenu_->addSeparator();
  baseFormAction_ = popupMenu_->addAction(QStringLiteral("Cerca anche la forma base"));
  baseFormAction_->setObjectName(QString::fromLatin1(objectname::kBaseFormItem));
  baseFormAction_->setCheckable(true);
  bool baseForms = true;
  if (settingsFileUsable()) {
    const QSettings settings(kSettingsOwner, kSettingsOwner);
    baseForms = settings.value(QString::fromLatin1(kBaseFormsKey), true).toBool();
  }
  baseFormAction_->setChecked(baseForms);
  connect(baseFormAction_, &QAction::toggled, this, &MainWindow::saveBaseFormChoice);
  connect(baseFormAction_, &QAction::toggled, this, &MainWindow::enableReaderCommands);
  connect(baseFormAction_, &QAction::toggled, this, &MainWindow::applyTextScale);
  enableReaderCommands();
  if (settingsFileUsable()) {
    const QSettings settings(kSettingsOwner, kSettingsOwner);
    zoomStep_ = std::clamp(settings.value(QString::fromLatin1(kZoomKey), 0).toInt(), kMinZoomStep,
                           kMaxZoomStep);
  }
  applyTextScale();
}

void MainWindow::zoomIn() {
  setZoomStep(zoomStep_ + 1);
}

void MainWindow::zoomOut() {
  setZoomStep(zoomStep_ - 1);
}

void MainWindow::resetZoom() {
  setZoomStep(0);
}

void MainWindow::setZoomStep(int step) {
  step = std::clamp(step, kMinZoomStep, kMaxZoomStep);
  if (step == zoomStep_ || !readerMode()) return;
  zoomStep_ = step;
  applyTextScale();
  if (!settingsFileUsable()) return;
  QSettings settings(kSettingsOwner, kSettingsOwner);
  settings.setValue(QString::fromLatin1(kZoomKey), zoomStep_);
}

void MainWindow::applyTextScale() {
  if (!readerMode()) {
    resizerPanel_->setTextScale(1.0, 0.0);
  } else {
    // The floor holds at the screen's real resolution where the screen tells it plausibly;
    // the desktop's scale and QT_SCALE_FACTOR (the device pixel ratio) apply on top of the
    // proportional rescaling, which would otherwise cancel them.
    double floor = kFloorPoints;
    double ratio = 1.0;
    if (const QScreen* screen = this->screen()) {
      const double physical = screen->physicalDotsPerInchY();
      const double logical = screen->logicalDotsPerInchY();
      if (physical >= 72 && physical <= 600 && logical > 0) {
        floor = kFloorPoints * std::max(1.0, physical / logical);
      }
      ratio = std::max(1.0, screen->devicePixelRatio());
    }
    resizerPanel_->setTextScale(std::pow(kZoomStep, zoomStep_) * ratio, floor);
  }
  placeRows();
}

void MainWindow::enableReaderCommands() {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    if (kCommands[i].mode == CommandMode::kReader) {
      commandActions_[static_cast<qsizetype>(i)]->setEnabled(readerMode());
    }
  }
}

bool MainWindow::readerMode() const {
  return baseFormAction_->isChecked();
}

void MainWindow::saveBaseFormChoice() {
  // The choice holds for this run even when it cannot be kept for the next.
  if (!settingsFileUsable()) return;
  QSettings settings(kSettingsOwner, kSettingsOwner);
  settings.setValue(QString::fromLatin1(kBaseFormsKey), baseFormAction_->isChecked());
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    zefirano::showErrorBox(
        QStringLiteral("Cannot save the settings in %1").arg(settings.fileName()), this);
  }
}

void MainWindow::watchContextMenus() {
  // Every control opens the popup menu in place of its own.
  installEventFilter(this);
  resizerPanel_->installEventFilter(this);
  for (QWidget* control : resizerPanel_->findChildren<QWidget*>()) {
    control->installEventFilter(this);
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride &&
      (watched == sourcePane_ || watched == resultPane_)) {
    // A text box asks first whether it wants a key: never one of the window's commands.
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
    for (const Command& command : kCommands) {
      if (command.key == pressed) {
        event->ignore();
        return true;
      }
    }
  }
  if (event->type() == QEvent::Wheel && readerMode()) {
    // Ctrl+wheel zooms all text, from anywhere in the window.
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() == Qt::ControlModifier && wheel->angleDelta().y() != 0) {
      setZoomStep(zoomStep_ + (wheel->angleDelta().y() > 0 ? 1 : -1));
      return true;
    }
  }
  if (event->type() != QEvent::ContextMenu) return QWidget::eventFilter(watched, event);
  auto* request = static_cast<QContextMenuEvent*>(event);
  for (TextPane* pane : {resultPane_, sourcePane_}) {
    if (watched == pane || watched == pane->viewport()) pane->setFocus(Qt::PopupFocusReason);
  }
  if (request->reason() == QContextMenuEvent::Keyboard) {
    openPopupFromKeyboard();
  } else {
    popupMenu_->popup(request->globalPos());
  }
  return true;
}

void MainWindow::openPopupFromKeyboard() {
  // At the top-left corner of the focused control's client area, as specified.
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) focused = this;
  QWidget* client = focused;
  auto* pane = qobject_cast<TextPane*>(focused);
  if (pane != nullptr) client = pane->viewport();
  // The reader's menu opens at the caret of a text box, below its line.
  if (pane != nullptr && readerMode()) {
    popupMenu_->popup(client->mapToGlobal(pane->cursorRect().bottomLeft()));
    return;
  }
  popupMenu_->popup(client->mapToGlobal(QPoint(0, 0)));
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    maximize();
  }
  return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    // Centred on the screen when first shown.
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  resizerPanel_->setGeometry(rect());
  placeRows();
}

void MainWindow::maximize() {
  setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::lookUpQueryBox() {
  lookUp({queryEdit_->text(), LookupOrigin::kQueryBox});
}

zefirano::LookupOptions MainWindow::lookupOptions() const {
  return zefirano::readerLookupOptions(baseFormAction_->isChecked());
}

void MainWindow::lookUp(const LookupRequest& request) {
  const bool reader = readerMode();
  std::string query;
  if (request.origin == LookupOrigin::kQueryBox) {
    // The button looks up the query box as it stands: F2 has cleaned it already, and a query
    // is not cleaned twice (a long tail of marks loses more at each cleaning).
    query = toWindows1252(request.text);
  } else {
    queryEdit_->setText(request.text);
    query = cleanQueryEdit();
    if (query.empty()) {
      // F2 in a pane says that there was nothing to look up; a text from elsewhere that cleans
      // up to nothing leaves the window as it was.
      const bool fromPane = request.origin == LookupOrigin::kSourcePane ||
                            request.origin == LookupOrigin::kResultPane;
      if (reader && fromPane) showNothingToLookUp();
      return;
    }
  }
  zefirano::LookupOptions options = lookupOptions();
  // The sentence around the selection brings the phrases it holds (turns the heating off).
  if (reader && request.selectionStart >= 0 && !request.sentence.isEmpty()) {
    options.context.text = toWindows1252(request.sentence);
    options.context.offset = toWindows1252(request.sentence.left(request.selectionStart)).size();
    options.context.length = std::min(toWindows1252(request.text).size(),
                                      options.context.text.size() - options.context.offset);
  }
  zefirano::LookupOutcome outcome;
  // A failed lookup ends here. Without base forms its message is shown in the error box and
  // what it had already shown stays on screen. In the reader's mode a word whose initial has
  // no file is a miss like any other, and a real error is said in the row, in Italian.
  hideRows();
  try {
    outcome = zefirano::RunLookup(query, sweepBox_->isChecked(), dictionaryFolder(), resultLines_,
                                  progress_, options);
  } catch (const std::exception& error) {
    if (!reader) {
      zefirano::showLookupError(error, this);
      return;
    }
    resultLines_.clear();
    progress_.setPosition(0);
    const auto* ioError = dynamic_cast<const zefirano::IoError*>(&error);
    if (ioError != nullptr && ioError->kind() == zefirano::IoError::Kind::kFileNotFound) {
      showMiss(query);
    } else {
      showLookupRow(italianErrorText(error), true);
    }
    return;
  }
  if (!reader) return;  // without base forms a miss shows nothing, and a hit no row
  if (resultLines_.entries() == 0) {
    showMiss(query);
    return;
  }
  showLookupRow(hitRowText(request.text, outcome));
}

void MainWindow::showLookupRow(const QString& text, bool error) {
  lookupRow_->setText(text);
  lookupRow_->setProperty("error", error);
  QPalette colours = lookupRow_->palette();
  colours.setColor(QPalette::Window, error ? QColor(255, 214, 214) : QColor(226, 238, 255));
  lookupRow_->setPalette(colours);
  lookupRow_->setAccessibleDescription(text);
  lookupRow_->setToolTip(text);
  lookupRow_->show();
  placeRows();
}

void MainWindow::hideRows() {
  hideMiss();
  lookupRow_->hide();
  if (missRow_->isHidden()) resultPane_->setTopMargin(0);
}

void MainWindow::showNothingToLookUp() {
  hideRows();
  resultLines_.clear();
  showLookupRow(
      QStringLiteral("Nessuna parola da cercare: selezionane una, o scrivila, e premi F2"));
}

void MainWindow::showMiss(const std::string& query) {
  lookupRow_->hide();
  missRow_->showMiss(fromWindows1252(query));
  placeRows();
  const quint64 request = ++*suggestionRequest_;
  if (suggestionThread_ == nullptr) {
    suggestionThread_ = new QThread(this);
    suggestionThread_->setObjectName(QStringLiteral("suggestions"));
    auto* worker = new SuggestionWorker(suggestionRequest_);
    worker->moveToThread(suggestionThread_);
    connect(suggestionThread_, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &SuggestionWorker::suggested, this, &MainWindow::receiveSuggestions);
    suggestionWorker_ = worker;
    suggestionThread_->start();
  }
  const zefirano::DictionaryFolder folder = dictionaryFolder();
  SuggestionWorker* worker = suggestionWorker_;
  QMetaObject::invokeMethod(
      worker, [worker, request, query, folder] { worker->suggest(request, query, folder); });
}

void MainWindow::hideMiss() {
  ++*suggestionRequest_;  // an answer still on its way is for a miss no longer shown
  if (missRow_->isHidden()) return;
  // The focus on a suggestion goes back to the result pane, not to the next control.
  if (missRow_->isAncestorOf(QApplication::focusWidget())) resultPane_->setFocus();
  missRow_->hide();
  resultPane_->setTopMargin(0);
}

void MainWindow::receiveSuggestions(quint64 request, const QStringList& words) {
  if (request != suggestionRequest_->load() || missRow_->isHidden()) return;
  missRow_->showSuggestions(words);
  emit suggestionsShown();
}

void MainWindow::chooseSuggestion(const QString& word) {
  resultPane_->setFocus(Qt::OtherFocusReason);
  lookUp({word, LookupOrigin::kSuggestion});
}

void MainWindow::placeRows() {
  if (missRow_ == nullptr || lookupRow_ == nullptr) return;
  QWidget* row = !missRow_->isHidden() ? static_cast<QWidget*>(missRow_) : lookupRow_;
  if (row->isHidden()) return;
  // As high as its text at least, whatever the window's proportions; the pane's text starts
  // below it.
  const int height = std::max(row->height(), row->fontMetrics().height() + 4);
  if (height != row->height()) row->resize(row->width(), height);
  const int paneTop = resultPane_->y() + resultPane_->frameWidth();
  resultPane_->setTopMargin(std::max(0, row->geometry().bottom() + 1 - paneTop));
  row->raise();
}

QString MainWindow::textToSpeak() const {
  QString text = sourcePane_->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  text.replace(QChar::LineSeparator, QLatin1Char(' '));
  text = text.simplified();
  if (!text.isEmpty()) return text;
  // The headword of the first entry: the text before its separator.
  const QStringList lines = resultPane_->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const qsizetype separator = line.indexOf(QLatin1String(" == "));
    if (separator > 0) return line.left(separator).simplified();
  }
  return {};
}

void MainWindow::speak() {
  if (speaking_) {
    stopSpeaking();
    return;
  }
  const QString text = textToSpeak();
  if (text.isEmpty()) return;
  speaking_ = true;
  stopSpeakingAction_->setEnabled(true);
  if (speechThread_.joinable()) speechThread_.join();  // the last one has ended
  QPointer<MainWindow> window(this);
  speechThread_ = std::jthread([window, text = text.toStdString()](std::stop_token stop) {
    QString message;
    try {
      message = QString::fromStdString(zefirano::speak(text, stop));
    } catch (const std::exception& error) {
      message = QString::fromUtf8(error.what());
    }
    // Back on the window's thread; the window may be gone by then.
    QMetaObject::invokeMethod(qApp, [window, message] {
      if (window == nullptr) return;
      window->speaking_ = false;
      window->stopSpeakingAction_->setEnabled(false);
      // Without sound the item says why, once, in its tooltip, and is not offered again.
      if (!message.isEmpty()) {
        window->speakAction_->setEnabled(false);
        window->speakAction_->setToolTip(message);
      }
      emit window->speechEnded(message);
    });
  });
}

void MainWindow::stopSpeaking() {
  speechThread_.request_stop();
}

void MainWindow::nameForAssistiveTechnologies() {
  struct Name {
    QWidget* control;
    const char* name;
    const char* description;
  };
  const Name names[] = {
      {this, zefirano::kApplicationTitle, "Dizionario inglese-italiano"},
      {resizerPanel_, "Pannello principale", "Contiene tutti i controlli della finestra"},
      {frame_, zefirano::kApplicationTitle, "Il testo inglese, la traduzione e i comandi"},
      {sourceLabel_, "Inglese", "Etichetta del riquadro del testo inglese"},
      {resultLabel_, "Italiano", "Etichetta del riquadro della traduzione"},
      {homePageLink_, "Sito web", "Apre il sito web del programma nel browser"},
      {resultPane_, "Traduzione italiana",
       "Le voci trovate nel dizionario. F4 le copia in memoria"},
      {sourcePane_, "Testo inglese",
       "Incollare qui il testo con F3, selezionare una o più parole e premere F2 per tradurle"},
      {sweepBox_, "Frasi e sottostringhe",
       "Cerca anche le voci che contengono la selezione in una frase o in una parola"},
      {progressBar_, "Avanzamento della ricerca",
       "Quanti file del dizionario la ricerca di frasi e sottostringhe ha letto"},
      {exitButton_, "Esci", "Chiude il programma"},
      {instructions_, "Istruzioni",
       "F3 incolla il testo, F2 traduce la selezione, F4 copia la traduzione, F5 la pronuncia"},
      {missRow_, "Voce non trovata", "Nessuna voce ha il testo cercato; suggerimenti"},
      {lookupRow_, "Testo cercato", "Che cosa è stato cercato, e come è stata trovata la voce"},
  };
  for (const Name& name : names) {
    name.control->setAccessibleName(QString::fromUtf8(name.name));
    name.control->setAccessibleDescription(QString::fromUtf8(name.description));
    // Sighted users read the same description as a tooltip; the window and the panel that
    // fills it would show theirs over every gap between the controls.
    if (name.control != this && name.control != resizerPanel_) {
      name.control->setToolTip(QString::fromUtf8(name.description));
    }
  }
}

void MainWindow::translateSelection() {
  if (readerMode()) {
    lookUpFromPane();
    return;
  }
  // With nothing selected the clipboard keeps what the user had put there: no query, no
  // lookup, no message.
  const QString selected = sourcePane_->selectedTextCrLf();
  if (selected.isEmpty()) {
    queryEdit_->clear();
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(selected);
  const QMimeData* held = clipboard->mimeData();
  qsizetype length = 0;
  if (held != nullptr && held->hasText()) {
    const QString text = clipboard->text();
    length = text.size();
    queryEdit_->setText(text);
  } else {
    zefirano::showMessage(this, QStringLiteral("Non hai copiato alcun testo"));
  }
  const std::string query = cleanQueryEdit();
  if (!query.empty()) translateButton_->click();
  tellIfCut(length);
}

void MainWindow::tellIfCut(qsizetype length) {
  if (length <= queryEdit_->maxLength()) return;
  zefirano::showMessage(this, QStringLiteral("Testo troppo lungo: sono stati cercati solo i primi "
                                             "%1 caratteri dei %2 selezionati")
                                  .arg(queryEdit_->maxLength())
                                  .arg(length));
}

void MainWindow::lookUpFromPane() {
  TextPane* pane = resultPane_->hasFocus() ? resultPane_ : sourcePane_;
  QTextCursor cursor = pane->textCursor();
  if (!cursor.hasSelection()) {
    const auto [start, end] = TextPane::wordBounds(pane->toPlainText(), cursor.position());
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  }
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  LookupRequest request(
      text, pane == sourcePane_ ? LookupOrigin::kSourcePane : LookupOrigin::kResultPane);
  if (pane == sourcePane_ && !text.isEmpty()) {
    const TextPane::Sentence sentence = TextPane::sentenceAround(
        pane->toPlainText(), cursor.selectionStart(), cursor.selectionEnd());
    request.sentence = sentence.text;
    request.selectionStart = sentence.selectionStart;
  }
  if (text.isEmpty()) {
    showNothingToLookUp();
    return;
  }
  lookUp(request);
}

std::string MainWindow::cleanQueryEdit() {
  // The query box holds its text in capitals. With base forms, the selection is cleaned as a
  // reader makes it: quotes and punctuation go at its start too.
  // The reader's text from PDFs and web pages has its ligatures and full-width letters folded
  // before the code page would lose them.
  const std::string selection =
      readerMode() ? zefirano::windows1252FromUtf8(
                         zefirano::foldCompatibilityCharacters(queryEdit_->text().toStdString()))
                   : toWindows1252(queryEdit_->text());
  const std::string query = zefirano::queryFromSelection(selection, readerMode());
  queryEdit_->setText(fromWindows1252(query));
  return query;
}

void MainWindow::pasteIntoSourcePane() {
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  if (held == nullptr || !held->hasText()) return;
  sourcePane_->paste();
}

void MainWindow::copyResults() {
  const QString text = resultPane_->textCrLf();
  if (text.isEmpty()) return;
  resultPane_->setFocus(Qt::OtherFocusReason);
  resultPane_->selectAll();
  QGuiApplication::clipboard()->setText(text);
}

void MainWindow::setDictionaryFolder(const std::string& path) {
  dictionaryFolder_.emplace(path);
}

zefirano::DictionaryFolder MainWindow::dictionaryFolder() const {
  if (dictionaryFolder_) return *dictionaryFolder_;
  return zefirano::DictionaryFolder::besideProgram(zefirano::programFolder());
}

void MainWindow::lookUpText(const QString& text) {
  if (text.isEmpty()) {
    zefirano::showMessage(this, QStringLiteral("Non hai copiato alcun testo"));
    return;
  }
  lookUp({text, LookupOrigin::kDesktop});
  tellIfCut(text.size());
}

void MainWindow::lookUpSelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QClipboard::Mode mode =
      clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
  const QMimeData* held = clipboard->mimeData(mode);
  lookUpText(held != nullptr && held->hasText() ? held->text() : QString());
}

}  // namespace zefirano
