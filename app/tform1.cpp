// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include "app/appicon.h"
#include "app/errorbox.h"
#include "app/facebutton.h"
#include "app/groupframe.h"
#include "app/linklabel.h"
#include "app/resizerpanel.h"
#include "app/segmentedprogressbar.h"
#include "app/textpane.h"
#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"
#include "query/cleanquery.h"
#include "query/readerquery.h"
#include "text/windows1252.h"

namespace {

// The designed client size: the window starts at this size, and the resizer panel captures its own
// children's proportions against it.
constexpr QSize kClientSize(701, 527);
const QColor kPanelColour(240, 202, 166);
const QColor kMoneyGreen(192, 220, 192);

// The typewriter style hint lets a monospace font stand in where Courier New is not installed.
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
  // Without auto-fill, a child widget does not paint its Window colour and shows its parent's
  // background instead.
  widget->setAutoFillBackground(true);
}

// The owner of the user's settings, kept between runs in ~/.config/zefirano/zefirano.conf.
const QString kSettingsOwner = QStringLiteral("zefirano");

// Whether a lookup also looks for the base forms of the query.
constexpr const char* kBaseFormsKey = "lookup/baseForms";

// Sets a control's object name and its place in design pixels, and returns the control, so that
// creating and placing it is one expression.
template <class Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// The lookup, the queries and the dictionaries work in Windows-1252 bytes and the controls in
// Unicode; these two functions convert between them.
QString fromWindows1252(const std::string& bytes) {
  return QString::fromStdString(zefirano::utf8FromWindows1252(bytes));
}

std::string toWindows1252(const QString& text) {
  return zefirano::windows1252FromUtf8(text.toStdString());
}

}  // namespace

// The result and progress adapters start without targets and are rebuilt once Memo1 and
// ProgressBar1 exist. The context menus are watched only after createControls, because only the
// controls present at that point get the filter.
TForm1::TForm1(QWidget* parent) : QWidget(parent), resultLines_(nullptr), progress_(nullptr) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(zefirano::kApplicationTitle));
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(paintAppIcon(size)));
  setWindowIcon(icon);
  setFont(courier(10));
  resize(kClientSize);
  createControls();
  createPopupMenu();
  watchContextMenus();
  resultLines_ = PaneResultLines(Memo1);
  progress_ = ProgressBarSink(ProgressBar1);
  Memo2->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
  NoBDEResizerPanel1 =
      place(new ResizerPanel(kClientSize, this), "NoBDEResizerPanel1", 0, 0, 701, 527);
  fillBackground(NoBDEResizerPanel1, kPanelColour);
  NoBDEResizerPanel1->setFocusPolicy(Qt::NoFocus);

  GroupBox1 =
      place(new GroupFrame(QStringLiteral("  ZEFIRANO INGLESE-ITALIANO 1.0  "), NoBDEResizerPanel1),
            "GroupBox1", 8, 8, 681, 513);
  fillBackground(GroupBox1, kPanelColour);
  GroupBox1->setFont(courier(10));

  // Children in the order of the stored layout: the order the resizer walks them.
  Label1 = place(new QLabel(QStringLiteral("ENGLISH :"), GroupBox1), "Label1", 8, 86, 72, 16);
  Label2 = place(new QLabel(QStringLiteral("ITALIANO :"), GroupBox1), "Label2", 8, 317, 80, 16);
  RzURLLabel1 = place(new LinkLabel(QStringLiteral(ZEFIRANO_HOME_PAGE), GroupBox1), "RzURLLabel1",
                      553, 316, 120, 15);
  // Button1 and Edit1 stay hidden: F2 and lookUpText fill Edit1 and click Button1 from code, and
  // Button1Click then runs the lookup.
  Button1 =
      place(new QPushButton(QStringLiteral("TRADUZIONE"), GroupBox1), "Button1", 80, 360, 425, 25);
  // Memo1 is the result pane; Memo2 is the source pane the user pastes into and selects from.
  Memo1 = place(new TextPane(GroupBox1), "Memo1", 8, 336, 665, 169);
  Edit1 = place(new QLineEdit(GroupBox1), "Edit1", 72, 16, 601, 24);
  Memo2 = place(new TextPane(GroupBox1), "Memo2", 8, 104, 665, 207);
  CheckBox1 = place(new QCheckBox(QStringLiteral("FRASI E SOTTOSTRINGHE"), GroupBox1), "CheckBox1",
                    480, 84, 193, 17);
  ProgressBar1 = place(new SegmentedProgressBar(GroupBox1), "ProgressBar1", 112, 315, 425, 17);
  RzButton1 =
      place(new FaceButton(QStringLiteral("ESCI"), GroupBox1), "RzButton1", 600, 24, 73, 33);
  RzPanel1 =
      place(new QLabel(QStringLiteral("INCOLLARE QUI SOTTO IL TESTO DA TRADURRE [F3] - SELEZIONARE "
                                      "UNA O PIU' PAROLE, QUINDI [F2] PER TRADURRE - COPIARE LA "
                                      "TRADUZIONE IN MEMORIA [F4]"),
                       GroupBox1),
            "RzPanel1", 8, 24, 585, 57);

  for (QLabel* label : {Label1, Label2, static_cast<QLabel*>(RzURLLabel1)}) {
    label->setProperty("autoSize", true);
    label->setFocusPolicy(Qt::NoFocus);
  }
  Label1->setFont(courier(10));
  Label2->setFont(courier(10));
  RzURLLabel1->setFont(courier(9, false, true));

  Button1->setFont(courier(14, true));
  Button1->setAutoDefault(false);
  Button1->hide();
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  Edit1->setFont(courier(10));
  Edit1->hide();

  for (TextPane* pane : {Memo1, Memo2}) pane->setFont(courier(10));

  CheckBox1->setFont(courier(10));
  // A lookup sets the maximum through the progress adapter; until then the bar runs from 0 to 100
  // and shows the empty trough.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setFocusPolicy(Qt::NoFocus);

  RzButton1->setFont(courier(10));
  // The group box's panel colour reaches its children through the palette, so the exit button
  // takes the button-face colour back for its background.
  fillBackground(RzButton1, palette().color(QPalette::Button));
  connect(RzButton1, &QPushButton::clicked, this, &TForm1::RzButton1Click);

  RzPanel1->setFont(courier(10));
  RzPanel1->setWordWrap(true);
  RzPanel1->setAlignment(Qt::AlignCenter);
  RzPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  RzPanel1->setLineWidth(1);
  fillBackground(RzPanel1, kMoneyGreen);
  RzPanel1->setFocusPolicy(Qt::NoFocus);

  // Tab goes from the source pane to the result pane, then the check box and the exit button; the
  // hidden controls and the labels are left out.
  setTabOrder(Memo2, Memo1);
  setTabOrder(Memo1, CheckBox1);
  setTabOrder(CheckBox1, RzButton1);
}

void TForm1::createPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The function keys act from whichever control has the focus, with no modifier held.
  auto addItem = [this](const char* name, const QString& caption, Qt::Key key,
                        void (TForm1::*handler)()) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(QKeySequence(key));
    item->setShortcutContext(Qt::WindowShortcut);
    item->setShortcutVisibleInContextMenu(true);
    connect(item, &QAction::triggered, this, handler);
    PopupMenu1->addAction(item);
    // Because the action is added to the window as well as to the menu, its shortcut works while
    // the menu is closed.
    addAction(item);
    return item;
  };
  raduci1 = addItem("raduci1", QStringLiteral("&Traduci"), Qt::Key_F2, &TForm1::raduci1Click);
  IncolladallamemoriaF31 =
      addItem("IncolladallamemoriaF31", QStringLiteral("&Incolla dalla memoria"), Qt::Key_F3,
              &TForm1::IncolladallamemoriaF31Click);
  Copiainmemoria1 = addItem("Copiainmemoria1", QStringLiteral("&Copia in memoria"), Qt::Key_F4,
                            &TForm1::Copiainmemoria1Click);

  // The base-form lookup: no shortcut key, ticked unless the user has unticked it before.
  PopupMenu1->addSeparator();
  Cercaanchelaformabase1 = PopupMenu1->addAction(QStringLiteral("Cerca anche la forma base"));
  Cercaanchelaformabase1->setObjectName(QStringLiteral("Cercaanchelaformabase1"));
  Cercaanchelaformabase1->setCheckable(true);
  // When no value is stored, the item starts ticked.
  const QSettings settings(kSettingsOwner, kSettingsOwner);
  Cercaanchelaformabase1->setChecked(
      settings.value(QString::fromLatin1(kBaseFormsKey), true).toBool());
  // The slot is connected only after the stored state has been set, so loading the setting does
  // not write it straight back; toggled also fires when the state is set from code.
  connect(Cercaanchelaformabase1, &QAction::toggled, this, &TForm1::Cercaanchelaformabase1Click);
}

void TForm1::Cercaanchelaformabase1Click() {
  // The choice holds for this run even when it cannot be kept for the next.
  QSettings settings(kSettingsOwner, kSettingsOwner);
  settings.setValue(QString::fromLatin1(kBaseFormsKey), Cercaanchelaformabase1->isChecked());
  // sync writes the file now, so status can report a failure here, while the user is still
  // watching.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    zefirano::showErrorBox(
        QStringLiteral("Cannot save the settings in %1").arg(settings.fileName()), this);
  }
}

void TForm1::watchContextMenus() {
  // Every control opens the popup menu in place of its own.
  installEventFilter(this);
  NoBDEResizerPanel1->installEventFilter(this);
  for (QWidget* control : NoBDEResizerPanel1->findChildren<QWidget*>()) {
    control->installEventFilter(this);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Any other event goes on as usual; only context-menu requests are taken here.
  if (event->type() != QEvent::ContextMenu) return QWidget::eventFilter(watched, event);
  auto* request = static_cast<QContextMenuEvent*>(event);
  for (TextPane* pane : {Memo1, Memo2}) {
    // A right click on a pane, or on the viewport where its mouse events land, gives that pane the
    // focus before the menu opens.
    if (watched == pane || watched == pane->viewport()) pane->setFocus(Qt::PopupFocusReason);
  }
  QPoint at = request->globalPos();
  if (request->reason() == QContextMenuEvent::Keyboard) {
    // From the keyboard, at the top-left corner of the focused control's client area.
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) focused = this;
    QWidget* client = focused;
    if (auto* pane = qobject_cast<TextPane*>(focused)) client = pane->viewport();
    at = client->mapToGlobal(QPoint(0, 0));
  }
  PopupMenu1->popup(at);
  // Returning true consumes the request, so no control opens its own menu.
  return true;
}

bool TForm1::event(QEvent* event) {
  // Only the first activation maximizes the window; later activations leave it at the size the
  // user gave it.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    FormActivate();
  }
  return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
  // Centring happens once, on the first show, and moves the frame geometry, so the window is
  // centred together with its title bar.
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

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The panel follows the client area, and its own resize event then rescales the controls.
  NoBDEResizerPanel1->setGeometry(rect());
}

void TForm1::FormActivate() {
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::RzButton1Click() {
  close();
}

void TForm1::Button1Click() {
  // A failed lookup ends here, with its message in the error box; what it had already shown
  // stays on screen.
  try {
    RunLookup();
  } catch (const std::exception& error) {
    zefirano::showErrorBox(QString::fromUtf8(error.what()), this);
  }
}

zefirano::LookupOptions TForm1::lookupOptions() const {
  zefirano::LookupOptions options;
  // The options are read at each lookup, so a change to the menu item holds from the next lookup.
  options.baseForms = Cercaanchelaformabase1->isChecked();
  return options;
}

void TForm1::RunLookup() {
  const zefirano::DictionaryFolder folder = dictionaryFolder();
  // The query is Edit1's text as Windows-1252, and the ticked check box asks for the sweep of
  // phrases and substrings; the results and the progress go to the pane and bar adapters.
  zefirano::RunLookup(toWindows1252(Edit1->text()), CheckBox1->isChecked(), folder, resultLines_,
                      progress_, lookupOptions());
}

void TForm1::raduci1Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The selection goes through the clipboard, so it is also left there, and Edit1 then takes it
  // back from the clipboard.
  clipboard->setText(Memo2->selectedTextCrLf());
  const QMimeData* held = clipboard->mimeData();
  if (held != nullptr && held->hasText()) {
    Edit1->setText(clipboard->text());
  } else {
    zefirano::showMessage(this, QStringLiteral("Non hai copiato alcun testo"));
  }
  const std::string query = cleanEdit1();
  // A query that cleans to nothing starts no lookup.
  if (!query.empty()) Button1->click();
}

std::string TForm1::cleanEdit1() {
  // The query box holds its text in capitals. With base forms, the selection is cleaned as a
  // reader makes it: quotes and punctuation go at its start too.
  const std::string selection = toWindows1252(Edit1->text());
  const std::string query = zefirano::upperCaseLetters(Cercaanchelaformabase1->isChecked()
                                                           ? zefirano::CleanReaderQuery(selection)
                                                           : zefirano::CleanQuery(selection));
  // The cleaned query must be written back, because RunLookup reads the query from Edit1, not from
  // this return value.
  Edit1->setText(fromWindows1252(query));
  return query;
}

void TForm1::IncolladallamemoriaF31Click() {
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  // A clipboard without text, such as one holding an image, leaves the source pane unchanged; the
  // paste goes to Memo2 whichever control has the focus.
  if (held == nullptr || !held->hasText()) return;
  Memo2->paste();
}

void TForm1::Copiainmemoria1Click() {
  const QString text = Memo1->textCrLf();
  // An empty result pane copies nothing and leaves the clipboard as it was.
  if (text.isEmpty()) return;
  // Focusing the pane and selecting all of it shows the user what was copied.
  Memo1->setFocus(Qt::OtherFocusReason);
  Memo1->selectAll();
  QGuiApplication::clipboard()->setText(text);
}

void TForm1::setDictionaryFolder(const std::string& path) {
  dictionaryFolder_.emplace(path);
}

zefirano::DictionaryFolder TForm1::dictionaryFolder() const {
  if (dictionaryFolder_) return *dictionaryFolder_;
  // When no folder has been set, the one beside the program is worked out again at each call.
  return zefirano::DictionaryFolder::besideProgram(zefirano::programFolder());
}

void TForm1::lookUpText(const QString& text) {
  // This is the same path F2 takes once the text is in hand; empty text gets the same message and
  // starts no lookup.
  if (text.isEmpty()) {
    zefirano::showMessage(this, QStringLiteral("Non hai copiato alcun testo"));
    return;
  }
  Edit1->setText(text);
  const std::string query = cleanEdit1();
  if (!query.empty()) Button1->click();
}

void TForm1::lookUpSelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Where the system has a selection clipboard, the text currently selected in any program is
  // looked up; elsewhere the ordinary clipboard is used.
  const QClipboard::Mode mode =
      clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
  const QMimeData* held = clipboard->mimeData(mode);
  lookUpText(held != nullptr && held->hasText() ? held->text() : QString());
}
