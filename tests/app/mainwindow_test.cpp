// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven as a user drives it, under the offscreen platform.
#include "app/mainwindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/errorbox.h"
#include "app/facebutton.h"
#include "app/linklabel.h"
#include "app/missrow.h"
#include "app/objectnames.h"
#include "app/resizerpanel.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "base/programfolder.h"
#include "lookup/dictionaryfolder.h"
#include "tests/support/modalbox.h"

namespace objectname = zefirano::objectname;

using zefirano::FaceButton;
using zefirano::LinkLabel;
using zefirano::MainWindow;
using zefirano::MissRow;
using zefirano::ResizerPanel;
using zefirano::TextPane;

namespace {

// Writes the dictionary beside this test program, where the window looks for it.
void writeDictionary() {
  const std::string folder = zefirano::programFolder() + "dizionari";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  };
  const char* const names[] = {"\xC3\x89", "\xC3\x80", "0", "1", "2", "3", "4", "5", "6", "7",
                               "8",        "9",        "A", "B", "D", "E", "F", "G", "H", "I",
                               "J",        "K",        "L", "M", "N", "O", "P", "Q", "R", "S",
                               "T",        "U",        "V", "W", "X", "Y", "Z"};
  for (const char* initial : names) write(std::string("ei_") + initial + ".txt", "");
  write("ei_H.txt", "HOUSE == CASA\r\n");
  write("ei_N.txt", "NAIVE == INGENUO\r\n");
  std::string c = "CAT == GATTO\r\nCATCH == PRENDERE\r\nCAF\xC9 == BAR\r\n";
  // Long entries that wrap in the result pane.
  for (int i = 0; i < 80; ++i)
    c += "CATALOGUE" + std::to_string(i) + " == " + std::string(150, 'c') + "\r\n";
  write("ei_C.txt", c);
  write("ei_E.txt", "EDUCATION == ISTRUZIONE\r\n");
  write("ei_\xC3\x89.txt", "\xC9LITE == \xC9LITE\r\n");
}

// Writes a dictionary with forms and their bases into folder, for the reader's mode.
void writeReaderDictionary(const QString& folder) {
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream((folder + "/" + name).toStdString(), std::ios::binary) << bytes;
  };
  write("ei_C.txt", "CAFE == caffè\r\nCAT == GATTO\r\n");
  write("ei_D.txt", "DON == indossare\r\nDON'T == non\r\n");
  write("ei_E.txt", "EFFECT == effetto\r\n");
  write("ei_G.txt", "GO == andare\r\n");
  write("ei_H.txt", "HOUSE == casa\r\n");
  write("ei_L.txt", "LOOK == guardare\r\nLOOK AFTER == badare a\r\n");
  write("ei_S.txt", "SAW == sega; vedi SEE\r\nSEE == vedere\r\n");
  write("ei_W.txt", "WELL == bene\r\nWELL-KNOWN == noto\r\n");
}

// Writes an executable shell script.
void writeScript(const QString& path, const QString& body) {
  QFile script(path);
  QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
  script.write(("#!/bin/sh\n" + body).toUtf8());
  script.close();
  QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
}

// The project's sample dictionary in place of the test's own, beside the program, for as long
// as it lives.
struct SampleDictionary {
  bool ready = false;

  SampleDictionary() {
    const std::string folder = zefirano::programFolder() + "dizionari";
    std::filesystem::remove_all(folder);
    std::error_code error;
    std::filesystem::copy(ZEFIRANO_SAMPLE_FOLDER, folder, error);
    ready = !error && std::filesystem::exists(folder + "/ei_C.txt");
  }
  ~SampleDictionary() { writeDictionary(); }
  SampleDictionary(const SampleDictionary&) = delete;
  SampleDictionary& operator=(const SampleDictionary&) = delete;
};

using zefirano::test::ModalBox;

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { writeDictionary(); }

  void init() {
    // Every test starts as a first run, with no settings kept.
    QDir(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/zefirano").removeRecursively();
    start();
  }

  void cleanup() { delete form_; }

  void storedLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("at701");
    QTest::addColumn<QRect>("at1402");
    QTest::newRow("GroupBox1") << objectname::kFrame << QRect(8, 8, 681, 513)
                               << QRect(16, 16, 1362, 1026);
    QTest::newRow("Memo2") << objectname::kSourcePane << QRect(8, 104, 665, 207)
                           << QRect(16, 208, 1330, 414);
    QTest::newRow("Memo1") << objectname::kResultPane << QRect(8, 336, 665, 169)
                           << QRect(16, 672, 1330, 338);
    QTest::newRow("CheckBox1") << objectname::kSweepBox << QRect(480, 84, 193, 17)
                               << QRect(960, 168, 386, 34);
    QTest::newRow("ProgressBar1") << objectname::kProgressBar << QRect(112, 315, 425, 17)
                                  << QRect(224, 630, 850, 34);
    QTest::newRow("RzButton1") << objectname::kExitButton << QRect(600, 24, 73, 33)
                               << QRect(1200, 48, 146, 66);
    QTest::newRow("RzPanel1") << objectname::kInstructions << QRect(8, 24, 585, 57)
                              << QRect(16, 48, 1170, 114);
    QTest::newRow("Edit1") << objectname::kQueryEdit << QRect(72, 16, 601, 24)
                           << QRect(144, 32, 1202, 48);
    QTest::newRow("Button1") << objectname::kTranslateButton << QRect(80, 360, 425, 25)
                             << QRect(160, 720, 850, 50);
  }

  void storedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, at701);
    QFETCH(QRect, at1402);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(named<ResizerPanel>(objectname::kResizerPanel)->geometry(), QRect(0, 0, 701, 527));
    QCOMPARE(control->geometry(), at701);
    form_->resize(1402, 1054);
    QCOMPARE(control->geometry(), at1402);
    // Every layout comes from the first proportions: no drift after a round trip.
    form_->resize(333, 777);
    form_->resize(701, 527);
    QCOMPARE(control->geometry(), at701);
  }

  void fontsFollowTheSizeAndNeverFallBelowOnePoint() {
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);  // no floor, no zoom
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->font().pointSize(), 10);
    QCOMPARE(named<LinkLabel>(objectname::kHomePageLink)->font().pointSize(), 9);
    form_->resize(1402, 1054);
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->font().pointSize(), 20);
    QCOMPARE(named<QPushButton>(objectname::kTranslateButton)->font().pointSize(), 28);
    form_->resize(30, 20);
    for (QWidget* control :
         named<ResizerPanel>(objectname::kResizerPanel)->findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) continue;
      QVERIFY2(control->font().pointSize() >= 1, qPrintable(control->objectName()));
    }
  }

  void resizingKeepsTheFocus() {
    named<QCheckBox>(objectname::kSweepBox)->setFocus();
    form_->resize(1000, 800);
    QCOMPARE(QApplication::focusWidget(), named<QCheckBox>(objectname::kSweepBox));
  }

  void tabOrder() {
    named<TextPane>(objectname::kSourcePane)->setFocus();
    QWidget* expected[] = {
        named<TextPane>(objectname::kResultPane), named<QCheckBox>(objectname::kSweepBox),
        named<FaceButton>(objectname::kExitButton), named<TextPane>(objectname::kSourcePane)};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void enterStartsANewLineInATextBox() {
    QTest::keyClicks(named<TextPane>(objectname::kSourcePane), "a");
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_Return);
    QTest::keyClicks(named<TextPane>(objectname::kSourcePane), "b");
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->toPlainText(), QString("a\nb"));
  }

  void functionKeysActFromEveryControl_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("Memo2") << objectname::kSourcePane;
    QTest::newRow("Memo1") << objectname::kResultPane;
    QTest::newRow("CheckBox1") << objectname::kSweepBox;
    QTest::newRow("RzButton1") << objectname::kExitButton;
  }

  void functionKeysActFromEveryControl() {
    QFETCH(QString, focused);
    auto* control = form_->findChild<QWidget*>(focused);
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);  // F2 through the clipboard
    named<TextPane>(objectname::kSourcePane)->setPlainText("the cat sat");
    QTextCursor cursor = named<TextPane>(objectname::kSourcePane)->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    named<TextPane>(objectname::kSourcePane)->setTextCursor(cursor);
    control->setFocus();

    QTest::keyClick(control, Qt::Key_F2);  // Traduci
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
    QCOMPARE(named<QLineEdit>(objectname::kQueryEdit)->text(), QString("CAT"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("cat"));

    QGuiApplication::clipboard()->setText("dog ");
    QTest::keyClick(control, Qt::Key_F3);  // pastes over the selection of the source pane
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->toPlainText(), QString("the dog  sat"));
    QCOMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key_F4);  // copies the result pane
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("CAT == GATTO"));
    QCOMPARE(QApplication::focusWidget(), named<TextPane>(objectname::kResultPane));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->textCursor().selectedText(),
             QString("CAT == GATTO"));
  }

  void functionKeysWithModifiersDoNothing_data() {
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
  }

  void functionKeysWithModifiersDoNothing() {
    QFETCH(int, modifier);
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QGuiApplication::clipboard()->setText("held");
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
      QTest::keyClick(named<TextPane>(objectname::kSourcePane), key,
                      Qt::KeyboardModifiers(modifier));
    }
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString());
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->toPlainText(), QString("cat"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
  }

  void f2CleansTheSelectionThroughTheClipboard_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("results");
    QTest::newRow("stops") << "cat . . ."
                           << "CAT"
                           << "CAT == GATTO";
    QTest::newRow("fourth stop stays") << "cat . . . ."
                                       << "CAT ."
                                       << "";
    QTest::newRow("line break stays") << "cat\nsat"
                                      << "CAT\r\nSAT"
                                      << "";
    QTest::newRow("accented capitals") << "caf\u00e9!"
                                       << "CAF\u00c9"
                                       << "CAF\u00c9 == BAR";
    QTest::newRow("accented initial") << "\u00e9lite"
                                      << "\u00c9LITE"
                                      << "\u00c9LITE == \u00c9LITE";
    QTest::newRow("outside the code page") << "cat\u2192s"
                                           << "CAT?S"
                                           << "";
    QTest::newRow("question mark from outside the code page goes") << "cat\u2192"
                                                                   << "CAT"
                                                                   << "CAT == GATTO";
  }

  void f2CleansTheSelectionThroughTheClipboard() {
    QFETCH(QString, selection);
    QFETCH(QString, query);
    QFETCH(QString, results);
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);  // the plain clean-up
    named<TextPane>(objectname::kSourcePane)->setPlainText(selection);
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(named<QLineEdit>(objectname::kQueryEdit)->text(), query);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), results);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(selection).replace("\n", "\r\n"));
  }

  // F2 with nothing selected leaves the clipboard as it was: the selection there before stays.
  void f2WithAnEmptySelectionLooksNothingUp() {
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
    named<TextPane>(objectname::kSourcePane)->moveCursor(QTextCursor::End);
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("cat"));
    QCOMPARE(named<QLineEdit>(objectname::kQueryEdit)->text(), QString());
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
  }

  void errorsAreShownInTheErrorBoxAndTheWindowGoesOn() {
    named<QAction>(objectname::kBaseFormItem)
        ->setChecked(false);  // the plain clean-up keeps the "!"
    named<TextPane>(objectname::kSourcePane)->setPlainText("!bang");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    named<TextPane>(objectname::kResultPane)->setPlainText("old");
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QVERIFY(box.seen);
    QCOMPARE(box.title, QString("Zefirano Inglese-Italiano 1.0"));
    QCOMPARE(box.text, QString("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(),
             QString());  // emptied before the error: not undone
    // The window gets the focus back and works as before.
    QTRY_VERIFY(form_->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), named<TextPane>(objectname::kSourcePane));
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
  }

  // A line longer than the reader takes (64 MiB) is refused with the table's message for any
  // other error, here as a hole of 64 MiB and a byte that costs no disk.
  void lineTooLongIsAnIoError() {
    const std::string path = zefirano::programFolder() + "dizionari/ei_Q.txt";
    std::ofstream(path, std::ios::binary) << "QUIET == ";
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    named<TextPane>(objectname::kSourcePane)->setPlainText("quiet");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("I/O error 75."));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString());
  }

  // The command that ran the lookup shows its error itself: nothing leaves the slot, also when
  // the command is run from code with no event being dispatched.
  void lookupErrorIsShownByTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Traduci") << objectname::kTranslateItem;
    QTest::newRow("Button1") << objectname::kTranslateButton;
  }

  void lookupErrorIsShownByTheCommand() {
    QFETCH(QString, command);
    named<QAction>(objectname::kBaseFormItem)
        ->setChecked(false);  // the plain clean-up keeps the "!"
    named<TextPane>(objectname::kSourcePane)->setPlainText("!bang");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    named<QLineEdit>(objectname::kQueryEdit)->setText("!BANG");
    ModalBox box;
    box.closeWhenShown();
    try {
      if (command == objectname::kTranslateItem) {
        named<QAction>(objectname::kTranslateItem)->trigger();
      } else {
        named<QPushButton>(objectname::kTranslateButton)->click();
      }
    } catch (const std::exception& error) {
      QFAIL(qPrintable(QString("escaped the command: ") + error.what()));
    }
    QVERIFY(box.seen);
    QCOMPARE(box.title, QString("Zefirano Inglese-Italiano 1.0"));
    QCOMPARE(box.text, QString("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.parent, static_cast<QWidget*>(form_));
  }

  // The box is at least wide enough for its caption, and is centred on the main window (its
  // transient parent) even when no window of the program is active.
  void errorBoxFitsItsCaptionAndBelongsToTheMainWindow() {
    ModalBox box;
    box.closeWhenShown();
    form_->move(40, 30);
    QApplication::setActiveWindow(nullptr);
    zefirano::showErrorBox("x");
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("x."));
    QCOMPARE(box.parent, static_cast<QWidget*>(form_));
    // Room for the caption in a bold title font, and beside it for the title bar's icon and
    // its three buttons.
    QFont bold = box.font;
    bold.setBold(true);
    const QFontMetrics caption(bold);
    const int needed = caption.horizontalAdvance(box.title) + 6 * caption.height();
    QVERIFY2(box.width >= needed, qPrintable(QString("%1 < %2").arg(box.width).arg(needed)));
  }

  void errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("blank") << "Done "
                           << "Done ";
    QTest::newRow("hyphen") << "x-"
                            << "x-";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("digit") << "I/O error 21"
                           << "I/O error 21.";
    QTest::newRow("empty") << ""
                           << "";
  }

  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(zefirano::errorBoxText(message), shown);
  }

  void f3WithoutTextOnTheClipboardDoesNothing() {
    named<TextPane>(objectname::kSourcePane)->setPlainText("keep");
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F3);
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->toPlainText(), QString("keep"));
  }

  void f4WithAnEmptyResultPaneChangesNothing() {
    QGuiApplication::clipboard()->setText("held");
    named<QCheckBox>(objectname::kSweepBox)->setFocus();
    QTest::keyClick(named<QCheckBox>(objectname::kSweepBox), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
    QCOMPARE(QApplication::focusWidget(), named<QCheckBox>(objectname::kSweepBox));
  }

  void f4JoinsLinesWithCrLf() {
    named<TextPane>(objectname::kResultPane)->setPlainText("A == B\nC == D");
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("A == B\r\nC == D"));
  }

  void rightClickOpensThePopupMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("takesFocus");
    QTest::newRow("result pane") << objectname::kResultPane << true;
    QTest::newRow("source pane") << objectname::kSourcePane << true;
    QTest::newRow("label") << objectname::kSourceLabel << false;
    QTest::newRow("instructions") << objectname::kInstructions << false;
    QTest::newRow("link") << objectname::kHomePageLink << false;
    QTest::newRow("group box") << objectname::kFrame << false;
  }

  void rightClickOpensThePopupMenu() {
    QFETCH(QString, control);
    QFETCH(bool, takesFocus);
    auto* widget = form_->findChild<QWidget*>(control);
    QWidget* target = widget;
    if (auto* pane = qobject_cast<TextPane*>(widget)) target = pane->viewport();
    named<QCheckBox>(objectname::kSweepBox)->setFocus();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &request);
    QTRY_VERIFY(named<QMenu>(objectname::kPopupMenu)->isVisible());
    const QList<QAction*> items = named<QMenu>(objectname::kPopupMenu)->actions();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items[0]->text(), QString("&Traduci"));
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(items[3]->text(), QString("&Ascolta la pronuncia"));
    QCOMPARE(items[3]->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(items[4]->isSeparator());
    QCOMPARE(items[5], named<QAction>(objectname::kBaseFormItem));
    QCOMPARE(QApplication::focusWidget(),
             takesFocus ? widget : named<QCheckBox>(objectname::kSweepBox));
    named<QMenu>(objectname::kPopupMenu)->hide();
  }

  void contextMenuKeyOpensTheMenuAtTheFocusedControl() {
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    named<TextPane>(objectname::kResultPane)->setFocus();
    QContextMenuEvent request(
        QContextMenuEvent::Keyboard, QPoint(40, 30),
        named<TextPane>(objectname::kResultPane)->mapToGlobal(QPoint(40, 30)));
    QApplication::sendEvent(named<TextPane>(objectname::kResultPane), &request);
    QTRY_VERIFY(named<QMenu>(objectname::kPopupMenu)->isVisible());
    QCOMPARE(named<QMenu>(objectname::kPopupMenu)->pos(),
             named<TextPane>(objectname::kResultPane)->viewport()->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(QApplication::focusWidget(), named<TextPane>(objectname::kResultPane));
    named<QMenu>(objectname::kPopupMenu)->hide();
  }

  void menuItemRunsTheCommand() {
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    named<TextPane>(objectname::kResultPane)->setFocus();
    named<QAction>(objectname::kTranslateItem)->trigger();
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
  }

  // The last item of the popup menu: ticked at the first start, no shortcut key, and
  // remembered from one run to the next.
  void baseFormItemIsRememberedBetweenRuns() {
    QAction* item = named<QAction>(objectname::kBaseFormItem);
    QCOMPARE(item->text(), QString("Cerca anche la forma base"));
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());
    QVERIFY(item->shortcut().isEmpty());
    QVERIFY(form_->lookupOptions().baseForms);
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!form_->lookupOptions().baseForms);
    restart();
    QVERIFY(!named<QAction>(objectname::kBaseFormItem)->isChecked());
    QVERIFY(!form_->lookupOptions().baseForms);
    named<QAction>(objectname::kBaseFormItem)->trigger();
    restart();
    QVERIFY(named<QAction>(objectname::kBaseFormItem)->isChecked());
  }

  // Ticked, a selection is cleaned as a reader makes it; unticked, as the plain clean-up does.
  void baseFormItemChoosesTheCleanUp_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("error");
    struct Row {
      const char* name;
      bool ticked;
      const char* selection;
      const char* query;
      const char* results;
      const char* error;
    };
    const Row rows[] = {
        {"ticked: leading quote", true, "\"We", "WE", "", ""},
        {"unticked: leading quote stays", false, "\"We", "\"WE", "", "File not found."},
        {"ticked: quoted word", true, "(\"cat!\")", "CAT", "CAT == GATTO", ""},
        {"unticked: quoted word", false, "(\"cat!\")", "(\"CAT", "", "File not found."},
        {"ticked: typographic apostrophe", true, "\u2018cat\u2019s", "CAT'S", "CAT == GATTO", ""},
        {"unticked: typographic apostrophe", false, "cat\u2019s", "CAT\u2019S", "", ""},
        {"ticked: line break before", true, "\ncat", "CAT", "CAT == GATTO", ""},
        {"unticked: line break before", false, "\ncat", "\r\nCAT", "", "File not found."},
        {"ticked: fourth stop goes too", true, "cat . . . .", "CAT", "CAT == GATTO", ""},
        {"ticked: punctuation alone", true, "\"(", "", "", ""},
        {"unticked: punctuation alone", false, "\"(", "", "old", ""},
        {"ticked: asterisks", true, "*cat*", "CAT", "CAT == GATTO", ""},
        {"unticked: asterisks", false, "*cat*", "*CAT*", "", "File not found."},
        {"ticked: em dash", true, "\u2014cat", "CAT", "CAT == GATTO", ""},
        {"unticked: em dash", false, "\u2014cat", "\u2014CAT", "", "File not found."},
        {"ticked: slashes", true, "/cat/", "CAT", "CAT == GATTO", ""},
        {"unticked: slashes", false, "/cat/", "/CAT/", "", "Invalid filename."},
        {"ticked: ellipsis", true, "houses\u2026", "HOUSES", "HOUSE == CASA", ""},
        {"unticked: ellipsis", false, "houses\u2026", "HOUSES\u2026", "", ""},
        {"ticked: accent folded", true, "na\u00efve", "NA\u00cfVE", "NAIVE == INGENUO", ""},
        {"unticked: accent kept", false, "na\u00efve", "NA\u00cfVE", "", ""},
        {"ticked: own accented entry", true, "caf\u00e9", "CAF\u00c9", "CAF\u00c9 == BAR", ""},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.ticked << QString::fromUtf8(row.selection)
                              << QString::fromUtf8(row.query) << QString::fromUtf8(row.results)
                              << QString::fromUtf8(row.error);
    }
  }

  void baseFormItemChoosesTheCleanUp() {
    QFETCH(bool, ticked);
    QFETCH(QString, selection);
    QFETCH(QString, query);
    QFETCH(QString, results);
    QFETCH(QString, error);
    named<QAction>(objectname::kBaseFormItem)->setChecked(ticked);
    QCOMPARE(form_->lookupOptions().baseForms, ticked);
    named<TextPane>(objectname::kResultPane)->setPlainText("old");
    named<TextPane>(objectname::kSourcePane)->setPlainText(selection);
    named<TextPane>(objectname::kSourcePane)->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(box.text, error);
    QCOMPARE(named<QLineEdit>(objectname::kQueryEdit)->text(), query);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), results);
    // The reader's F2 takes the selection directly: the clipboard stays as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             ticked ? QString() : QString(selection).replace("\n", "\r\n"));
  }

  // A setting that cannot be kept is told, and still holds for this run.
  void baseFormSettingThatCannotBeSavedIsReported() {
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/zefirano";
    QDir(folder).removeRecursively();
    QFile blocker(folder);  // a file where the settings folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalBox box;
    box.closeWhenShown();
    named<QAction>(objectname::kBaseFormItem)->trigger();
    const bool removed = QFile::remove(folder);
    QVERIFY(box.seen);
    QCOMPARE(box.text, "Cannot save the settings in " + folder + "/zefirano.conf.");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(removed);
    QVERIFY(!named<QAction>(objectname::kBaseFormItem)->isChecked());
    QVERIFY(!form_->lookupOptions().baseForms);
  }

  // A settings file that is no regular file, or one over 1 MiB, is neither read nor written:
  // the window starts with the defaults (a FIFO would hold it for ever, a sparse gigabyte for
  // half a minute and two gigabytes) and keeps a choice for this run only.
  void settingsThatAreNoSmallRegularFileAreLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("sparse gigabyte") << "huge";
  }

  void settingsThatAreNoSmallRegularFileAreLeftAlone() {
    QFETCH(QString, kind);
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/zefirano";
    const QString path = folder + "/zefirano.conf";
    cleanup();
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") {
      QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
      // What the settings say would untick the base forms, if they were read.
      QFile settings(path);
      QVERIFY(settings.open(QIODevice::WriteOnly));
      settings.write("[lookup]\nbaseForms=false\n");
      settings.close();
      QCOMPARE(::truncate(name.constData(), off_t{1} << 30), 0);
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    QElapsedTimer took;
    took.start();
    start();
    QVERIFY2(took.elapsed() < 5000, "the settings held the window");
    QVERIFY(named<QAction>(objectname::kBaseFormItem)->isChecked());
    named<QAction>(objectname::kBaseFormItem)->trigger();
    QVERIFY(!form_->lookupOptions().baseForms);
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    restart();
    QVERIFY(named<QAction>(objectname::kBaseFormItem)->isChecked());
    QVERIFY(QFile::remove(path));
  }

  // The query box holds a text of up to 65,536 characters, the longest the channel hands over,
  // whole (past a line edit's default of 32,767); a longer one is looked up cut there, and the
  // user is told.
  void longTextsAreLookedUpWholeOrSaidCut_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fromChannel");
    QTest::newRow("F2, 40,000") << 40000 << false;
    QTest::newRow("F2, at the limit") << 65536 << false;
    QTest::newRow("F2, over it") << 70000 << false;
    QTest::newRow("handed over, at the limit") << 65536 << true;
    QTest::newRow("a selection handed over, over it") << 100000 << true;
  }

  void longTextsAreLookedUpWholeOrSaidCut() {
    QFETCH(int, length);
    QFETCH(bool, fromChannel);
    named<QAction>("Cercaanchelaformabase1")->setChecked(false);
    const QString text(length, u'x');
    ModalBox box;
    box.closeWhenShown();
    if (fromChannel) {
      form_->lookUpText(text);
    } else {
      named<TextPane>("Memo2")->setPlainText(text);
      named<TextPane>("Memo2")->selectAll();
      QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    }
    QCOMPARE(named<QLineEdit>("Edit1")->text(), QString(std::min(length, 65536), u'X'));
    QCOMPARE(box.seen, length > 65536);
    if (box.seen) QVERIFY2(box.text.contains(QString::number(length)), qPrintable(box.text));
  }

  // A result line longer than the pane shows whole is cut, with a mark that gives its length;
  // F4 copies the pane as it stands.
  void aVeryLongResultLineIsCutWithAMark_data() {
    QTest::addColumn<int>("length");  // of the whole result line
    QTest::addColumn<bool>("cut");
    QTest::newRow("at the limit") << 65536 << false;
    QTest::newRow("one over") << 65537 << true;
    QTest::newRow("a megabyte") << (1 << 20) << true;
  }

  void aVeryLongResultLineIsCutWithAMark() {
    QFETCH(int, length);
    QFETCH(bool, cut);
    QTemporaryDir folder;
    const std::string head = "LONG == ";
    const std::string line = head + std::string(std::size_t(length) - head.size(), 'x');
    std::ofstream(folder.filePath("ei_L.txt").toStdString(), std::ios::binary) << "LONE == SOLO\r\n"
                                                                               << line << "\r\n";
    form_->setDictionaryFolder(folder.path().toStdString());
    named<TextPane>(objectname::kSourcePane)->setPlainText("long");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    const QString shown = named<TextPane>(objectname::kResultPane)->toPlainText();
    const QString mark = QString(" [... riga tagliata: %1 caratteri in tutto]").arg(length);
    QCOMPARE(shown, cut ? QString::fromStdString(line.substr(0, 65536)) + mark
                        : QString::fromStdString(line));
    QTest::keyClick(named<TextPane>(objectname::kResultPane), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
  }

  void sweepAppendsWithTheCapCountingDisplayedLines() {
    named<QCheckBox>(objectname::kSweepBox)->setChecked(true);
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    const QStringList lines = named<TextPane>(objectname::kResultPane)->toPlainText().split('\n');
    QCOMPARE(lines[0], QString("CAT == GATTO"));
    QCOMPARE(lines[1], QString(35, '-'));
    QCOMPARE(lines[2], QString("CAT == GATTO"));
    // Each CATALOGUE line wraps: the cap is reached with fewer than 101 lines of text.
    QVERIFY(lines.size() < 101);
    QVERIFY(named<TextPane>(objectname::kResultPane)->displayedLineCount() > 100);
    QCOMPARE(lines.last(), QString("EDUCATION == ISTRUZIONE"));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOn);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->horizontalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->verticalScrollBar()->value(), 0);
    QCOMPARE(named<QProgressBar>(objectname::kProgressBar)->value(), 0);
    QCOMPARE(named<QProgressBar>(objectname::kProgressBar)->maximum(), 39);
  }

  // The group box's frame runs through the middle of its caption, which stands in the line on
  // the box's colour, as on the classic desktop.
  void groupBoxCaptionStandsInTheFrameLine_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("stored size") << QSize(701, 527);
    QTest::newRow("twice") << QSize(1402, 1054);
  }

  void groupBoxCaptionStandsInTheFrameLine() {
    QFETCH(QSize, size);
    form_->resize(size);
    QGroupBox* box = named<QGroupBox>(objectname::kFrame);
    const QImage image = box->grab().toImage();
    const QFontMetrics metrics(box->font());
    const QColor background = box->palette().color(QPalette::Window);
    // The frame's top line, looked for right of the caption.
    const int x = 8 + metrics.horizontalAdvance(box->title()) + 10;
    int line = 0;
    while (line < image.height() && image.pixelColor(x, line) == background) ++line;
    QVERIFY2(line > metrics.height() / 4 && line < metrics.height() * 3 / 4,
             qPrintable(QString("line at %1, caption 0 to %2").arg(line).arg(metrics.height())));
    // Under the caption's leading blanks the line is hidden; the caption's letters are drawn in
    // the rows the line crosses.
    QCOMPARE(image.pixelColor(10, line), background);
    const QColor text = box->palette().color(QPalette::WindowText);
    bool letters = false;
    for (int column = 8; column < x - 10 && !letters; ++column) {
      for (int row = 0; row < metrics.height() && !letters; ++row) {
        letters = image.pixelColor(column, row) == text;
      }
    }
    QVERIFY(letters);
  }

  // The progress bar: idle, an empty trough that is not a text field; during a lookup, blocks
  // of the selection colour with gaps, filled in proportion from the left.
  void progressBarIsDrawnInBlocks_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("idle") << 0;
    QTest::newRow("one file") << 1;
    QTest::newRow("half") << 20;
    QTest::newRow("full") << 39;
  }

  void progressBarIsDrawnInBlocks() {
    QFETCH(int, position);
    QProgressBar* bar = named<QProgressBar>(objectname::kProgressBar);
    bar->setMaximum(39);
    bar->setValue(position);
    const QImage image = bar->grab().toImage();
    const QColor fill = bar->palette().color(QPalette::Highlight);
    const int row = bar->height() / 2;
    int blocks = 0;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, row) != fill) continue;
      if (last != x - 1) ++blocks;
      last = x;
    }
    const QColor trough = image.pixelColor(image.width() - 4, row);
    QVERIFY(trough != bar->palette().color(QPalette::Base));
    QVERIFY(trough != bar->palette().color(QPalette::Window));
    if (position == 0) {
      QCOMPARE(blocks, 0);
      return;
    }
    const int expectedEnd = bar->width() * position / 39;
    QVERIFY2(std::abs(last - expectedEnd) <= bar->height(),
             qPrintable(QString("filled to %1 of %2").arg(last).arg(bar->width())));
    const int blockWidth = bar->height() * 2 / 3;
    QVERIFY2(blocks >= (last + 1) / (blockWidth + 4), qPrintable(QString::number(blocks)));
  }

  // A thousand lookups with the sweep in one window, on the project's sample dictionary: every
  // lookup of a word shows what its first showed (in the sanitizer build: with no report).
  void thousandSweepsInOneWindow() {
    // About 15 s: the slow tier runs it (app_test_long_run), the quick tier leaves it out.
    if (qEnvironmentVariableIsEmpty("ZEFIRANO_LONG_RUNS"))
      QSKIP("a long run: ZEFIRANO_LONG_RUNS=1");
    const SampleDictionary sample;
    QVERIFY(sample.ready);
    named<QCheckBox>(objectname::kSweepBox)->setChecked(true);
    const QStringList words = {"cat", "a", "education.", "qqqz", "\"the", "e"};
    QHash<QString, QString> first;
    for (int lookup = 0; lookup < 1000; ++lookup) {
      const QString& word = words[lookup % words.size()];
      named<TextPane>(objectname::kSourcePane)->setPlainText(word);
      named<TextPane>(objectname::kSourcePane)->selectAll();
      QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
      const QString results = named<TextPane>(objectname::kResultPane)->toPlainText();
      if (!first.contains(word)) first[word] = results;
      if (results != first[word]) {
        QFAIL(qPrintable(QString("lookup %1 of %2 differs: %3").arg(lookup).arg(word, results)));
      }
      QCOMPARE(named<QProgressBar>(objectname::kProgressBar)->value(), 0);
      if (lookup % 50 == 0) QCoreApplication::processEvents();  // and paints now and then
    }
    QVERIFY(first["cat"].startsWith("CAT == GATTO\n-----------------------------------\n"));
    QVERIFY(first["a"].count('\n') > 10);
    QCOMPARE(first["qqqz"], QString(35, '-'));
  }

  void exitButtonClosesOnEnterButNotOnEscape() {
    named<FaceButton>(objectname::kExitButton)->setFocus();
    QTest::keyClick(named<FaceButton>(objectname::kExitButton), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QSignalSpy clicked(named<FaceButton>(objectname::kExitButton), &QPushButton::clicked);
    QTest::keyClick(named<FaceButton>(objectname::kExitButton), Qt::Key_Return);
    QTRY_COMPARE(clicked.count(), 1);
    QTRY_VERIFY(!form_->isVisible());
  }

  void exitButtonClosesOnSpace() {
    named<FaceButton>(objectname::kExitButton)->setFocus();
    QTest::keyClick(named<FaceButton>(objectname::kExitButton), Qt::Key_Space);
    QTRY_VERIFY(!form_->isVisible());
  }

  // Pressing inside a selection and dragging selects anew, as in a plain text box: the text
  // is neither moved nor copied, in either pane.
  void draggingASelectionSelectsAndMovesNoText_data() {
    QTest::addColumn<QString>("pane");
    QTest::newRow("source pane") << objectname::kSourcePane;
    QTest::newRow("result pane") << objectname::kResultPane;
  }

  void draggingASelectionSelectsAndMovesNoText() {
    QFETCH(QString, pane);
    auto* text = form_->findChild<TextPane*>(pane);
    const QString words = "cheap reacoup words here";
    text->setPlainText(words);
    QWidget* area = text->viewport();
    auto at = [&](int position) {
      QTextCursor cursor(text->document());
      cursor.setPosition(position);
      return text->cursorRect(cursor).center() + QPoint(1, 0);
    };
    auto mouse = [&](QEvent::Type type, QPoint point, Qt::MouseButtons held) {
      QMouseEvent event(type, point, area->mapToGlobal(point), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(area, &event);
    };
    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, at(2));
    QCOMPARE(text->textCursor().selectedText(), QString("cheap"));
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // not a triple click
    mouse(QEvent::MouseButtonPress, at(2), Qt::LeftButton);
    for (int position : {4, 7, 9, 13}) mouse(QEvent::MouseMove, at(position), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(13), Qt::NoButton);
    QCOMPARE(text->toPlainText(), words);
    QCOMPARE(text->textCursor().selectedText(), QString("eap reacoup"));
  }

  // Nothing dragged from elsewhere is dropped into a pane.
  void panesAcceptNoDrop_data() {
    QTest::addColumn<QString>("pane");
    QTest::newRow("source pane") << objectname::kSourcePane;
    QTest::newRow("result pane") << objectname::kResultPane;
  }

  void panesAcceptNoDrop() {
    QFETCH(QString, pane);
    auto* text = form_->findChild<TextPane*>(pane);
    text->setPlainText("keep");
    QWidget* area = text->viewport();
    QMimeData dragged;
    dragged.setText("dropped");
    const QPoint point(5, 5);
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QVERIFY(!enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QVERIFY(!move.isAccepted());
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(text->toPlainText(), QString("keep"));
    QVERIFY(!text->acceptDrops());
  }

  // The link label runs its opener with the address and turns purple only when the opener
  // ends with status 0. The opener's output goes nowhere.
  void linkLabelTurnsPurpleOnlyWhenTheOpenerSucceeds_data() {
    QTest::addColumn<QString>("ending");  // the opener's last command; empty: no opener at all
    QTest::addColumn<bool>("visited");
    QTest::newRow("success") << "exit 0" << true;
    QTest::newRow("failure") << "exit 1" << false;
    QTest::newRow("no browser") << "exit 3" << false;
    QTest::newRow("killed") << "kill -KILL $$" << false;
    QTest::newRow("missing opener") << "" << false;
  }

  void linkLabelTurnsPurpleOnlyWhenTheOpenerSucceeds() {
    QFETCH(QString, ending);
    QFETCH(bool, visited);
    QTemporaryDir folder;
    const QString seen = folder.filePath("seen");
    const QString opener = folder.filePath("opener");
    if (!ending.isEmpty()) {
      writeScript(opener,
                  "echo noise; echo noise >&2\n"
                  "printf '%s\\n' \"$1\" \"$(readlink /proc/$$/fd/1)\" "
                  "\"$(readlink /proc/$$/fd/2)\" >'" +
                      seen + "'\n" + ending + "\n");
    }
    LinkLabel* link = named<LinkLabel>(objectname::kHomePageLink);
    const QColor unvisited = link->palette().color(QPalette::WindowText);
    link->setOpener(opener);
    QSignalSpy ended(link, &LinkLabel::openEnded);
    QTest::mouseClick(link, Qt::LeftButton);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended[0][0].toBool(), visited);
    QCOMPARE(link->isVisited(), visited);
    QCOMPARE(link->palette().color(QPalette::WindowText),
             visited ? QColor(128, 0, 128) : unvisited);
    if (!ending.isEmpty()) {
      QFile record(seen);
      QVERIFY(record.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromUtf8(record.readAll()).split('\n'),
               QStringList({"http://www.example.org", "/dev/null", "/dev/null", ""}));
    }
  }

  // The window goes on while the opener runs; a right click opens nothing; once purple, a
  // failed open leaves the label purple.
  void linkLabelWaitsForTheOpenerWithoutBlocking() {
    QTemporaryDir folder;
    const QString go = folder.filePath("go");
    const QString opener = folder.filePath("opener");
    writeScript(opener, "for i in $(seq 100); do [ -e '" + go +
                            "' ] && exit 0; sleep 0.05; done\nexit 1\n");
    LinkLabel* link = named<LinkLabel>(objectname::kHomePageLink);
    link->setOpener(opener);
    QSignalSpy ended(link, &LinkLabel::openEnded);
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(link, Qt::LeftButton);
    // Back here while the opener waits: the window handles events meanwhile.
    QVERIFY(!link->isVisited());
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
    QCOMPARE(ended.count(), 0);
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(link->isVisited());
    writeScript(opener, "exit 1\n");
    QTest::mouseClick(link, Qt::LeftButton);
    QTRY_COMPARE(ended.count(), 2);
    QCOMPARE(ended[1][0].toBool(), false);
    QVERIFY(link->isVisited());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  }

  // A window closed while its opener runs ends the opener and reports nothing.
  void closingTheWindowEndsARunningOpener() {
    QTemporaryDir folder;
    const QString opener = folder.filePath("opener");
    writeScript(opener, "exec sleep 30\n");
    named<LinkLabel>(objectname::kHomePageLink)->setOpener(opener);
    QTest::mouseClick(named<LinkLabel>(objectname::kHomePageLink), Qt::LeftButton);
    QTRY_COMPARE(named<LinkLabel>(objectname::kHomePageLink)->findChildren<QProcess*>().size(), 1);
    QProcess* running = named<LinkLabel>(objectname::kHomePageLink)->findChildren<QProcess*>()[0];
    QTRY_COMPARE(running->state(), QProcess::Running);
    const qint64 pid = running->processId();
    QElapsedTimer closing;
    closing.start();
    restart();
    QVERIFY(closing.elapsed() < 5000);
    QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1);  // ended and reaped
    QCOMPARE(errno, ESRCH);
  }

  // A miss in the reader's mode: the row says what was looked up, then offers the words meant,
  // which a click or the keyboard looks up; the result pane stays empty, so F4 copies nothing.
  void missSaysSoAndSuggests() {
    QSignalSpy arrived(form_, &MainWindow::suggestionsShown);
    named<TextPane>(objectname::kSourcePane)->setPlainText("educaton");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F2);
    MissRow* row = named<MissRow>(objectname::kMissRow);
    QVERIFY(row->isVisible());
    QCOMPARE(row->query(), QString("EDUCATON"));
    QVERIFY(row->message().contains("EDUCATON"));
    QVERIFY(row->message().contains("nessuna voce"));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString());
    // The row covers the top of the pane, and the pane's text starts below it.
    QVERIFY(named<TextPane>(objectname::kResultPane)->geometry().contains(row->geometry()));
    QVERIFY(named<TextPane>(objectname::kResultPane)->viewport()->geometry().top() >=
            row->height());
    QVERIFY(arrived.wait(10000));
    QCOMPARE(row->suggestions().value(0), QString("EDUCATION"));
    QVERIFY(row->suggestions().size() <= MissRow::kMaxSuggestions);
    // F4 copies nothing on a miss, the row neither: the clipboard keeps what it held.
    QGuiApplication::clipboard()->setText("held");
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
    // Tab reaches the suggestion after the result pane; Enter chooses it.
    named<TextPane>(objectname::kResultPane)->setFocus();
    QTest::keyClick(named<TextPane>(objectname::kResultPane), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row->suggestionButton(0));
    QTest::keyClick(row->suggestionButton(0), Qt::Key_Return);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(),
             QString("EDUCATION == ISTRUZIONE"));
    QVERIFY(row->isHidden());
    // The hit has its own row in the miss row's place.
    QCOMPARE(named<QLabel>(objectname::kLookupRow)->text(), QString("«EDUCATION» → EDUCATION"));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->viewport()->geometry().top(),
             named<QLabel>(objectname::kLookupRow)->geometry().bottom() + 1 -
                 named<TextPane>(objectname::kResultPane)->y());
    // Unticked, a hit has no row and the pane's text starts at its top.
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    form_->lookUpText("cat");
    QCOMPARE(named<TextPane>(objectname::kResultPane)->viewport()->geometry().top(),
             named<TextPane>(objectname::kResultPane)->frameWidth());
  }

  void suggestionIsChosenByAClick() {
    QSignalSpy arrived(form_, &MainWindow::suggestionsShown);
    form_->lookUpText("educaton");
    QVERIFY(arrived.wait(10000));
    MissRow* row = named<MissRow>(objectname::kMissRow);
    QTest::mouseClick(row->suggestionButton(0), Qt::LeftButton);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(),
             QString("EDUCATION == ISTRUZIONE"));
    QCOMPARE(named<QLineEdit>(objectname::kQueryEdit)->text(), QString("EDUCATION"));
  }

  // The miss row in the reader's mode only, with the sweep too, after a hand-over from outside.
  void missRowShowsOnlyInTheReadersMode_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("sweep");
    QTest::addColumn<QString>("results");
    QTest::newRow("ticked") << true << false << "";
    QTest::newRow("ticked with the sweep") << true << true << QString(35, '-');
    QTest::newRow("unticked") << false << false << "";
    QTest::newRow("unticked with the sweep") << false << true << QString(35, '-');
  }

  void missRowShowsOnlyInTheReadersMode() {
    QFETCH(bool, ticked);
    QFETCH(bool, sweep);
    QFETCH(QString, results);
    named<QAction>(objectname::kBaseFormItem)->setChecked(ticked);
    named<QCheckBox>(objectname::kSweepBox)->setChecked(sweep);
    form_->lookUpText("zzqq");
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), results);
    QCOMPARE(named<MissRow>(objectname::kMissRow)->isVisible(), ticked);
    // A hit hides it.
    form_->lookUpText("cat");
    QVERIFY(named<MissRow>(objectname::kMissRow)->isHidden());
    QVERIFY(named<TextPane>(objectname::kResultPane)->toPlainText().startsWith("CAT == GATTO"));
  }

  void missRowRescalesWithTheWindow() {
    form_->lookUpText("zzqq");
    MissRow* row = named<MissRow>(objectname::kMissRow);
    QCOMPARE(row->geometry(), QRect(10, 338, 661, 26));
    form_->resize(1402, 1054);
    QCOMPARE(row->geometry(), QRect(20, 676, 1322, 52));
    QCOMPARE(row->font().pointSize(), 20);
    QCOMPARE(row->suggestionButton(0)->font().pointSize(), 20);
    QVERIFY(named<TextPane>(objectname::kResultPane)->viewport()->geometry().top() >= 52);
  }

  // Every visible control has a name and a description in Italian; hidden ones take no focus.
  void everyVisibleControlIsNamedForAssistiveTechnologies() {
    const char* const visible[] = {
        objectname::kResizerPanel, objectname::kFrame,        objectname::kSourceLabel,
        objectname::kResultLabel,  objectname::kHomePageLink, objectname::kResultPane,
        objectname::kSourcePane,   objectname::kSweepBox,     objectname::kProgressBar,
        objectname::kExitButton,   objectname::kInstructions};
    QSet<QString> names;
    for (const char* name : visible) {
      auto* control = named<QWidget>(name);
      QVERIFY2(!control->accessibleName().isEmpty(), name);
      QVERIFY2(!control->accessibleDescription().isEmpty(), name);
      if (control != named<QWidget>(objectname::kFrame)) names.insert(control->accessibleName());
    }
    // The panes and the bar are told apart.
    QCOMPARE(named<TextPane>(objectname::kResultPane)->accessibleName(),
             QString("Traduzione italiana"));
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->accessibleName(), QString("Testo inglese"));
    QCOMPARE(names.size(), static_cast<qsizetype>(std::size(visible) - 1));
    for (const char* hidden : {objectname::kTranslateButton, objectname::kQueryEdit}) {
      QCOMPARE(named<QWidget>(hidden)->focusPolicy(), Qt::NoFocus);
      QVERIFY(named<QWidget>(hidden)->isHidden());
    }
  }

  // The one table of keys and items: the captions' access keys differ from one another, and
  // every key acts from both panes, the text box never taking it for itself.
  void commandTableAccessKeysDiffer() {
    QSet<QChar> taken;
    for (const MainWindow::Command& command : MainWindow::kCommands) {
      if (command.caption == nullptr) continue;
      const QString caption = QString::fromUtf8(command.caption);
      const qsizetype amp = caption.indexOf('&');
      QVERIFY2(amp >= 0 && amp + 1 < caption.size(), command.caption);
      const QChar key = caption[amp + 1].toUpper();
      QVERIFY2(!taken.contains(key), command.caption);
      taken.insert(key);
      QCOMPARE(named<QAction>(command.item)->text(), caption);
    }
    for (QChar specified : {QChar('T'), QChar('I'), QChar('C')}) QVERIFY(taken.contains(specified));
  }

  void commandKeysActFromBothPanes_data() {
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("row");
    for (const char* pane : {objectname::kSourcePane, objectname::kResultPane}) {
      for (int row = 0; row < int(std::size(MainWindow::kCommands)); ++row) {
        QTest::addRow("%s, row %d", pane, row) << QString(pane) << row;
      }
    }
  }

  void commandKeysActFromBothPanes() {
    QFETCH(QString, pane);
    QFETCH(int, row);
    const MainWindow::Command& command = MainWindow::kCommands[row];
    auto* control = named<TextPane>(qPrintable(pane));
    control->setFocus();
    QKeyEvent asked(QEvent::ShortcutOverride, command.key.key(), command.key.keyboardModifiers());
    asked.setAccepted(false);
    QApplication::sendEvent(control, &asked);
    QVERIFY(!asked.isAccepted());
    if (command.item == nullptr) return;
    QSignalSpy triggered(named<QAction>(command.item), &QAction::triggered);
    QTest::keyClick(control, command.key.key(), command.key.keyboardModifiers());
    QCOMPARE(triggered.count(), 1);
  }

  // The reader's F2 takes the selection directly, or the word at the caret, and the clipboard
  // stays the user's.
  void readersF2KeepsTheClipboard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");  // equal: the caret alone
    QTest::addColumn<QString>("results");
    QTest::newRow("selection") << "the cat sat" << 4 << 7 << "CAT == GATTO";
    QTest::newRow("caret inside a word") << "the cat sat" << 5 << 5 << "CAT == GATTO";
    QTest::newRow("caret after a typed word") << "house" << 5 << 5 << "HOUSE == CASA";
    QTest::newRow("caret at the start") << "house cat" << 0 << 0 << "HOUSE == CASA";
  }

  void readersF2KeepsTheClipboard() {
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, results);
    QGuiApplication::clipboard()->setText("held");
    auto* pane = named<TextPane>(objectname::kSourcePane);
    pane->setPlainText(text);
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    QTest::keyClick(pane, Qt::Key_F2);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), results);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
    // Nothing selected and no word at the caret: the old result goes, and the row says so.
    pane->setPlainText("  ");
    QTest::keyClick(pane, Qt::Key_F2);
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString());
    QVERIFY(named<QLabel>(objectname::kLookupRow)->isVisible());
    QVERIFY(named<QLabel>(objectname::kLookupRow)->text().startsWith("Nessuna parola"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
  }

  // F2 in the result pane follows a word of the answer: its selection, or the word at its caret.
  void readersF2FollowsAWordOfTheResult() {
    QTemporaryDir folder;
    writeReaderDictionary(folder.path());
    form_->setDictionaryFolder(folder.path().toStdString());
    form_->lookUpText("saw");
    auto* result = named<TextPane>(objectname::kResultPane);
    const qsizetype see = result->toPlainText().indexOf("SEE");
    QVERIFY(see > 0);
    result->setFocus();
    QTextCursor caret = result->textCursor();
    caret.setPosition(int(see) + 1);
    result->setTextCursor(caret);
    QTest::keyClick(result, Qt::Key_F2);
    QCOMPARE(result->toPlainText(), QString("SEE == vedere"));
    QCOMPARE(named<QLabel>(objectname::kLookupRow)->text(), QString("«SEE» → SEE"));
  }

  // The row over the result pane says what was looked up, which headwords it reached and how;
  // F4 copies the results alone.
  void readersRowSaysWhatWasLookedUp_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("row");
    QTest::newRow("plain hit") << "cat"
                               << "«cat» → CAT";
    QTest::newRow("quotes and stop trimmed, as typed") << " \u201cCat!\u201d "
                                                       << "«Cat» → CAT";
    QTest::newRow("irregular base") << "went"
                                    << "«went» → GO (forma base)";
    QTest::newRow("own entry and its base") << "saw"
                                            << "«saw» → SAW, SEE (forma base)";
    QTest::newRow("regular base") << "houses"
                                  << "«houses» → HOUSE (forma base)";
    QTest::newRow("phrase broken across lines") << "look\nafter"
                                                << "«look after» → LOOK AFTER";
    QTest::newRow("ligature folded") << "e\uFB00ect"
                                     << "«e\uFB00ect» → EFFECT";
    QTest::newRow("full-width letters folded") << "\uFF23\uFF21\uFF34"
                                               << "«\uFF23\uFF21\uFF34» → CAT";
    QTest::newRow("inner apostrophe") << "don\u2019t"
                                      << "«don\u2019t» → DON'T";
    QTest::newRow("accent outside the code page kept") << "caf\u00e9\u2019"
                                                       << "«caf\u00e9» → CAFE (forma base)";
  }

  void readersRowSaysWhatWasLookedUp() {
    QFETCH(QString, selection);
    QFETCH(QString, row);
    QTemporaryDir folder;
    writeReaderDictionary(folder.path());
    form_->setDictionaryFolder(folder.path().toStdString());
    auto* pane = named<TextPane>(objectname::kSourcePane);
    pane->setPlainText(selection);
    pane->selectAll();
    QTest::keyClick(pane, Qt::Key_F2);
    QLabel* shown = named<QLabel>(objectname::kLookupRow);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), row);
    QVERIFY(named<MissRow>(objectname::kMissRow)->isHidden());
    // The row lies over the pane, as high as its text at least; the text starts below it.
    QVERIFY(shown->height() >= shown->fontMetrics().height());
    QVERIFY(named<TextPane>(objectname::kResultPane)->viewport()->geometry().top() >=
            shown->height());
    QTest::keyClick(pane, Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             named<TextPane>(objectname::kResultPane)->textCrLf());
    QVERIFY(!QGuiApplication::clipboard()->text().contains("«"));
    // A lookup handed over from the desktop shows it too; a miss hides it.
    form_->lookUpText("went");
    QCOMPARE(shown->text(), QString("«went» → GO (forma base)"));
    form_->lookUpText("zzqq");
    QVERIFY(shown->isHidden());
    QVERIFY(named<MissRow>(objectname::kMissRow)->isVisible());
  }

  // Unticked, no row: the plain mode answers as it always has.
  void plainModeShowsNoRow() {
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    form_->lookUpText("cat");
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString("CAT == GATTO"));
    QVERIFY(named<QLabel>(objectname::kLookupRow)->isHidden());
  }

  // A word whose initial has no dictionary file is a miss with its row, never an error box.
  void wordWithoutAFileIsAMiss_data() {
    QTest::addColumn<QString>("selection");
    QTest::newRow("U umlaut") << "\u00fcber";
    QTest::newRow("hash") << "#MeToo";
    QTest::newRow("euro") << "\u20ac5";
    QTest::newRow("at") << "@john";
    QTest::newRow("half") << "\u00bd";
    QTest::newRow("oe") << "\u0153uvre";
  }

  void wordWithoutAFileIsAMiss() {
    QFETCH(QString, selection);
    named<TextPane>(objectname::kResultPane)->setPlainText("old");
    ModalBox box;
    box.closeWhenShown();
    form_->lookUpText(selection);
    QVERIFY(!box.seen);
    QVERIFY(named<MissRow>(objectname::kMissRow)->isVisible());
    QVERIFY(named<MissRow>(objectname::kMissRow)->message().contains("nessuna voce"));
    QCOMPARE(named<TextPane>(objectname::kResultPane)->toPlainText(), QString());
  }

  // A real error is said in the row, in Italian, with the path and the cause; no box.
  void readersErrorIsSaidInTheRow() {
    QTemporaryDir parent;
    const QString missing = parent.filePath("dizionari");
    form_->setDictionaryFolder(missing.toStdString());
    ModalBox box;
    box.closeWhenShown();
    form_->lookUpText("cat");
    QVERIFY(!box.seen);
    QLabel* shown = named<QLabel>(objectname::kLookupRow);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(),
             "Errore del dizionario: " + missing + ": la cartella del dizionario non esiste");
    // Unticked, the error box as before.
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    form_->lookUpText("cat");
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("Invalid filename."));
  }

  // A double-click selects the whole word, its inner apostrophes and hyphens included.
  void doubleClickSelectsTheWholeWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("word");
    QTest::newRow("apostrophe") << "Don't go" << 1 << "Don't";
    QTest::newRow("after the apostrophe") << "Don't go" << 4 << "Don't";
    QTest::newRow("typographic apostrophe") << "I don\u2019t" << 3 << "don\u2019t";
    QTest::newRow("o'clock") << "at two o'clock." << 9 << "o'clock";
    QTest::newRow("hyphen") << "a well-known word" << 3 << "well-known";
    QTest::newRow("two hyphens") << "my mother-in-law" << 13 << "mother-in-law";
    QTest::newRow("quote is no apostrophe") << "'cat' sat" << 2 << "cat";
    QTest::newRow("dash between blanks") << "cat - dog" << 1 << "cat";
  }

  void doubleClickSelectsTheWholeWord() {
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(QString, word);
    for (const char* name : {objectname::kSourcePane, objectname::kResultPane}) {
      auto* pane = named<TextPane>(name);
      pane->setPlainText(text);
      QTextCursor cursor = pane->textCursor();
      cursor.setPosition(at);
      const QPoint point = pane->cursorRect(cursor).center() + QPoint(2, 0);
      QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, point);
      QCOMPARE(pane->textCursor().selectedText(), word);
    }
  }

  // The reader's text: never below the floor, however small the window; Ctrl++, Ctrl+-, Ctrl+0
  // and Ctrl+wheel zoom all of it in steps, kept for the next run. Unticked, in proportion.
  void readersTextHasAFloorAndZooms() {
    auto* source = named<TextPane>(objectname::kSourcePane);
    auto* check = named<QCheckBox>(objectname::kSweepBox);
    form_->resize(420, 300);
    const int floor = int(std::ceil(MainWindow::kFloorPoints));
    QVERIFY2(source->font().pointSize() >= floor,
             qPrintable(QString::number(source->font().pointSize())));
    QVERIFY(check->font().pointSize() >= floor);
    const int atFloor = source->font().pointSize();
    form_->resize(701, 527);
    QCOMPARE(source->font().pointSize(), 10);
    QTest::keyClick(source, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(named<TextPane>(objectname::kResultPane), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(form_->zoomStep(), 2);
    QCOMPARE(source->font().pointSize(), int(10 * MainWindow::kZoomStep * MainWindow::kZoomStep));
    QVERIFY(check->font().pointSize() > 10);
    QVERIFY(named<QLabel>(objectname::kSourceLabel)->font().pointSize() > 10);
    form_->resize(420, 300);
    QVERIFY(source->font().pointSize() > atFloor);
    form_->resize(701, 527);
    QTest::keyClick(source, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(form_->zoomStep(), 1);
    // Ctrl+wheel over a pane.
    QWheelEvent wheel(QPointF(5, 5), source->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(source->viewport(), &wheel);
    QCOMPARE(form_->zoomStep(), 2);
    restart();
    QCOMPARE(form_->zoomStep(), 2);
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(form_->zoomStep(), 0);
    QCOMPARE(named<TextPane>(objectname::kSourcePane)->font().pointSize(), 10);
    // Unticked: in proportion, below the floor, and the zoom keys do nothing.
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    form_->resize(420, 300);
    QVERIFY(named<TextPane>(objectname::kSourcePane)->font().pointSize() < floor);
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(form_->zoomStep(), 0);
  }

  // Every control that takes the focus shows it: the panes, the check box, the exit button and
  // the suggestions look different focused and not.
  void focusIsVisibleOnEveryControl_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("upper pane") << QString(objectname::kSourcePane);
    QTest::newRow("result pane") << QString(objectname::kResultPane);
    QTest::newRow("check box") << QString(objectname::kSweepBox);
    QTest::newRow("exit button") << QString(objectname::kExitButton);
    QTest::newRow("suggestion") << QString("Suggerimento1");
  }

  void focusIsVisibleOnEveryControl() {
    QFETCH(QString, control);
    QSignalSpy arrived(form_, &MainWindow::suggestionsShown);
    form_->lookUpText("educaton");
    QVERIFY(arrived.wait(10000));
    auto* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr && widget->isVisible());
    named<QWidget>(control == objectname::kSourcePane ? objectname::kResultPane
                                                      : objectname::kSourcePane)
        ->setFocus(Qt::TabFocusReason);
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget);
    QVERIFY(widget->grab().toImage() != unfocused);
  }

  // Every visible control shows its description as a tooltip.
  void everyVisibleControlHasATooltip() {
    for (const char* name :
         {objectname::kFrame, objectname::kSourceLabel, objectname::kResultLabel,
          objectname::kHomePageLink, objectname::kResultPane, objectname::kSourcePane,
          objectname::kSweepBox, objectname::kProgressBar, objectname::kExitButton,
          objectname::kInstructions}) {
      auto* control = named<QWidget>(name);
      QVERIFY2(!control->toolTip().isEmpty(), name);
      QCOMPARE(control->toolTip(), control->accessibleDescription());
    }
  }

  void shiftF10OpensThePopupMenuLikeTheMenuKey_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("result pane") << objectname::kResultPane;
    QTest::newRow("source pane") << objectname::kSourcePane;
    QTest::newRow("check box") << objectname::kSweepBox;
  }

  void shiftF10OpensThePopupMenuLikeTheMenuKey() {
    QFETCH(QString, control);
    named<QAction>(objectname::kBaseFormItem)->setChecked(false);
    auto* widget = form_->findChild<QWidget*>(control);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(named<QMenu>(objectname::kPopupMenu)->isVisible());
    QWidget* client = widget;
    if (auto* pane = qobject_cast<TextPane*>(widget)) client = pane->viewport();
    QCOMPARE(named<QMenu>(objectname::kPopupMenu)->pos(), client->mapToGlobal(QPoint(0, 0)));
    named<QMenu>(objectname::kPopupMenu)->hide();
  }

  // In the reader's mode Shift+F10 and the Menu key open the menu at the caret of a pane,
  // below its line; elsewhere at the focused control's corner.
  void readersMenuOpensAtTheCaret_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("menuKey");
    QTest::newRow("upper pane, Shift+F10") << QString(objectname::kSourcePane) << false;
    QTest::newRow("result pane, Shift+F10") << QString(objectname::kResultPane) << false;
    QTest::newRow("upper pane, Menu key") << QString(objectname::kSourcePane) << true;
    QTest::newRow("check box, Shift+F10") << QString(objectname::kSweepBox) << false;
  }

  void readersMenuOpensAtTheCaret() {
    QFETCH(QString, control);
    QFETCH(bool, menuKey);
    auto* widget = form_->findChild<QWidget*>(control);
    QPoint expected = widget->mapToGlobal(QPoint(0, 0));
    if (auto* pane = qobject_cast<TextPane*>(widget)) {
      pane->setPlainText("one two three\nfour five six seven");
      QTextCursor caret = pane->textCursor();
      caret.setPosition(20);
      pane->setTextCursor(caret);
      expected = pane->viewport()->mapToGlobal(pane->cursorRect().bottomLeft());
      QVERIFY(pane->cursorRect().left() > 0);
    }
    widget->setFocus();
    if (menuKey) {
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                widget->mapToGlobal(QPoint(0, 0)));
      QApplication::sendEvent(widget, &request);
    } else {
      QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY(named<QMenu>(objectname::kPopupMenu)->isVisible());
    QCOMPARE(named<QMenu>(objectname::kPopupMenu)->pos(), expected);
    named<QMenu>(objectname::kPopupMenu)->hide();
  }

  // F5 speaks the selection, or the first result's headword; nothing when there is neither.
  void pronunciationSpeaksTheSelectionOrTheFirstHeadword() {
    QCOMPARE(form_->textToSpeak(), QString());
    named<TextPane>(objectname::kResultPane)
        ->setPlainText("-----------------------------------\nCAT == GATTO");
    QCOMPARE(form_->textToSpeak(), QString("CAT"));
    named<TextPane>(objectname::kSourcePane)->setPlainText("the\nblack cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    QCOMPARE(form_->textToSpeak(), QString("the black cat"));
  }

  void emptySelectionSpeaksNothing() {
    QSignalSpy ended(form_, &MainWindow::speechEnded);
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F5);
    QVERIFY(!ended.wait(300));
  }

  // Never blocks the window: F5 returns at once; the end, played or not, is told. Without
  // sound no box opens: the item is disabled, the reason in its tooltip.
  void pronunciationEndsWithSoundOrAMessage() {
    QSignalSpy ended(form_, &MainWindow::speechEnded);
    named<TextPane>(objectname::kSourcePane)->setPlainText("cat");
    named<TextPane>(objectname::kSourcePane)->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QElapsedTimer took;
    took.start();
    QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F5);
    QVERIFY(took.elapsed() < 1000);
    QVERIFY(ended.wait(20000));
    const QString message = ended.first().first().toString();
    QVERIFY(!box.seen);
    QAction* item = named<QAction>(objectname::kSpeakItem);
    QCOMPARE(item->isEnabled(), message.isEmpty());
    if (!message.isEmpty()) {
      QCOMPARE(item->toolTip(), message);
      QTest::keyClick(named<TextPane>(objectname::kSourcePane), Qt::Key_F5);
      QVERIFY(!ended.wait(300));
      QVERIFY(!box.seen);
    }
  }

  // F5 on a long selection speaks it a sentence at a time: F5 again, Escape and closing the
  // window each stop it at once. (The tests play on ALSA's null device, which takes the samples
  // as fast as they come: a long text would keep the synthesis busy for minutes.)
  void pronunciationStopsWhenAsked_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("F5 again") << "F5";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("closing the window") << "close";
  }

  void pronunciationStopsWhenAsked() {
    QFETCH(QString, how);
    QSignalSpy ended(form_, &MainWindow::speechEnded);
    QString text;
    while (text.size() < 200'000) text += "The umbrella is in the hall. ";
    named<TextPane>("Memo2")->setPlainText(text);
    named<TextPane>("Memo2")->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F5);
    QTest::qWait(300);
    QVERIFY(form_->isSpeaking());
    QElapsedTimer took;
    took.start();
    if (how == "close") {
      form_->close();
      delete form_;
      form_ = nullptr;
      QVERIFY2(took.elapsed() < 3000, "closing waited for the pronunciation");
      return;
    }
    QTest::keyClick(named<TextPane>("Memo2"), how == "F5" ? Qt::Key_F5 : Qt::Key_Escape);
    QVERIFY(ended.wait(3000));
    QCOMPARE(ended.first().first().toString(), QString());
    QVERIFY(!form_->isSpeaking());
    QVERIFY(!box.seen);
    // Escape is the pronunciation's only while it lasts.
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_Escape);
    QVERIFY(!form_->isSpeaking());
  }

 private:
  // Shows a new window at its stored size, as at the start of a run.
  void start() {
    form_ = new MainWindow;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(701, 527);
    QTest::qWait(10);
    form_->activateWindow();
    named<TextPane>(objectname::kSourcePane)->setFocus();
    QGuiApplication::clipboard()->clear();
  }

  // Closes the window and starts anew, as the next run of the program.
  void restart() {
    cleanup();
    start();
  }

  // A control of the window, by its described name.
  template <class Control>
  Control* named(const char* name) const {
    return zefirano::test::controlNamed<Control>(form_, name);
  }

  MainWindow* form_ = nullptr;
};

int main(int argc, char** argv) {
  // The settings go to a private folder, never to the user's own.
  QTemporaryDir configHome;
  if (!configHome.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
  // The pronunciation plays on ALSA's null device: these machines have no sound card.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  QFile alsa(home.filePath(".asoundrc"));
  if (!alsa.open(QIODevice::WriteOnly) || alsa.write("pcm.!default { type null }\n") < 0) return 1;
  alsa.close();
  qputenv("HOME", QFile::encodeName(home.path()));
  zefirano::ZefiranoApplication application(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "mainwindow_test.moc"
