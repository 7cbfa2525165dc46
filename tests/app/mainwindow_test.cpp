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
#include "app/resizerpanel.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "base/programfolder.h"
#include "lookup/dictionaryfolder.h"
#include "tests/support/modalbox.h"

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
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 8, 681, 513) << QRect(16, 16, 1362, 1026);
    QTest::newRow("Memo2") << "Memo2" << QRect(8, 104, 665, 207) << QRect(16, 208, 1330, 414);
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 336, 665, 169) << QRect(16, 672, 1330, 338);
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(480, 84, 193, 17)
                               << QRect(960, 168, 386, 34);
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(112, 315, 425, 17)
                                  << QRect(224, 630, 850, 34);
    QTest::newRow("RzButton1") << "RzButton1" << QRect(600, 24, 73, 33) << QRect(1200, 48, 146, 66);
    QTest::newRow("RzPanel1") << "RzPanel1" << QRect(8, 24, 585, 57) << QRect(16, 48, 1170, 114);
    QTest::newRow("Edit1") << "Edit1" << QRect(72, 16, 601, 24) << QRect(144, 32, 1202, 48);
    QTest::newRow("Button1") << "Button1" << QRect(80, 360, 425, 25) << QRect(160, 720, 850, 50);
  }

  void storedLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, at701);
    QFETCH(QRect, at1402);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(named<ResizerPanel>("NoBDEResizerPanel1")->geometry(), QRect(0, 0, 701, 527));
    QCOMPARE(control->geometry(), at701);
    form_->resize(1402, 1054);
    QCOMPARE(control->geometry(), at1402);
    // Every layout comes from the first proportions: no drift after a round trip.
    form_->resize(333, 777);
    form_->resize(701, 527);
    QCOMPARE(control->geometry(), at701);
  }

  void fontsFollowTheSizeAndNeverFallBelowOnePoint() {
    QCOMPARE(named<TextPane>("Memo2")->font().pointSize(), 10);
    QCOMPARE(named<LinkLabel>("RzURLLabel1")->font().pointSize(), 9);
    form_->resize(1402, 1054);
    QCOMPARE(named<TextPane>("Memo2")->font().pointSize(), 20);
    QCOMPARE(named<QPushButton>("Button1")->font().pointSize(), 28);
    form_->resize(30, 20);
    for (QWidget* control : named<ResizerPanel>("NoBDEResizerPanel1")->findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) continue;
      QVERIFY2(control->font().pointSize() >= 1, qPrintable(control->objectName()));
    }
  }

  void resizingKeepsTheFocus() {
    named<QCheckBox>("CheckBox1")->setFocus();
    form_->resize(1000, 800);
    QCOMPARE(QApplication::focusWidget(), named<QCheckBox>("CheckBox1"));
  }

  void tabOrder() {
    named<TextPane>("Memo2")->setFocus();
    QWidget* expected[] = {named<TextPane>("Memo1"), named<QCheckBox>("CheckBox1"),
                           named<FaceButton>("RzButton1"), named<TextPane>("Memo2")};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void enterStartsANewLineInATextBox() {
    QTest::keyClicks(named<TextPane>("Memo2"), "a");
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_Return);
    QTest::keyClicks(named<TextPane>("Memo2"), "b");
    QCOMPARE(named<TextPane>("Memo2")->toPlainText(), QString("a\nb"));
  }

  void functionKeysActFromEveryControl_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("Memo2") << "Memo2";
    QTest::newRow("Memo1") << "Memo1";
    QTest::newRow("CheckBox1") << "CheckBox1";
    QTest::newRow("RzButton1") << "RzButton1";
  }

  void functionKeysActFromEveryControl() {
    QFETCH(QString, focused);
    auto* control = form_->findChild<QWidget*>(focused);
    named<TextPane>("Memo2")->setPlainText("the cat sat");
    QTextCursor cursor = named<TextPane>("Memo2")->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    named<TextPane>("Memo2")->setTextCursor(cursor);
    control->setFocus();

    QTest::keyClick(control, Qt::Key_F2);  // Traduci
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
    QCOMPARE(named<QLineEdit>("Edit1")->text(), QString("CAT"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("cat"));

    QGuiApplication::clipboard()->setText("dog ");
    QTest::keyClick(control, Qt::Key_F3);  // pastes over the selection of the source pane
    QCOMPARE(named<TextPane>("Memo2")->toPlainText(), QString("the dog  sat"));
    QCOMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, Qt::Key_F4);  // copies the result pane
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("CAT == GATTO"));
    QCOMPARE(QApplication::focusWidget(), named<TextPane>("Memo1"));
    QCOMPARE(named<TextPane>("Memo1")->textCursor().selectedText(), QString("CAT == GATTO"));
  }

  void functionKeysWithModifiersDoNothing_data() {
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
  }

  void functionKeysWithModifiersDoNothing() {
    QFETCH(int, modifier);
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    QGuiApplication::clipboard()->setText("held");
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
      QTest::keyClick(named<TextPane>("Memo2"), key, Qt::KeyboardModifiers(modifier));
    }
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString());
    QCOMPARE(named<TextPane>("Memo2")->toPlainText(), QString("cat"));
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
    named<QAction>("Cercaanchelaformabase1")->setChecked(false);  // the plain clean-up
    named<TextPane>("Memo2")->setPlainText(selection);
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(named<QLineEdit>("Edit1")->text(), query);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), results);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(selection).replace("\n", "\r\n"));
  }

  void f2WithAnEmptySelectionLooksNothingUp() {
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
    named<TextPane>("Memo2")->moveCursor(QTextCursor::End);
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(named<QLineEdit>("Edit1")->text(), QString());
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
  }

  void errorsAreShownInTheErrorBoxAndTheWindowGoesOn() {
    named<QAction>("Cercaanchelaformabase1")
        ->setChecked(false);  // the plain clean-up keeps the "!"
    named<TextPane>("Memo2")->setPlainText("!bang");
    named<TextPane>("Memo2")->selectAll();
    named<TextPane>("Memo1")->setPlainText("old");
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QVERIFY(box.seen);
    QCOMPARE(box.title, QString("Zefirano Inglese-Italiano 1.0"));
    QCOMPARE(box.text, QString("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(),
             QString());  // emptied before the error: not undone
    // The window gets the focus back and works as before.
    QTRY_VERIFY(form_->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), named<TextPane>("Memo2"));
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
  }

  // A line longer than the reader takes (64 MiB) is refused with the table's message for any
  // other error, here as a hole of 64 MiB and a byte that costs no disk.
  void lineTooLongIsAnIoError() {
    const std::string path = zefirano::programFolder() + "dizionari/ei_Q.txt";
    std::ofstream(path, std::ios::binary) << "QUIET == ";
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
    named<QAction>("Cercaanchelaformabase1")->setChecked(false);
    named<TextPane>("Memo2")->setPlainText("quiet");
    named<TextPane>("Memo2")->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("I/O error 75."));
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString());
  }

  // The command that ran the lookup shows its error itself: nothing leaves the slot, also when
  // the command is run from code with no event being dispatched.
  void lookupErrorIsShownByTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Traduci") << "raduci1";
    QTest::newRow("Button1") << "Button1";
  }

  void lookupErrorIsShownByTheCommand() {
    QFETCH(QString, command);
    named<QAction>("Cercaanchelaformabase1")
        ->setChecked(false);  // the plain clean-up keeps the "!"
    named<TextPane>("Memo2")->setPlainText("!bang");
    named<TextPane>("Memo2")->selectAll();
    named<QLineEdit>("Edit1")->setText("!BANG");
    ModalBox box;
    box.closeWhenShown();
    try {
      if (command == "raduci1") {
        named<QAction>("raduci1")->trigger();
      } else {
        named<QPushButton>("Button1")->click();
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
    named<TextPane>("Memo2")->setPlainText("keep");
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F3);
    QCOMPARE(named<TextPane>("Memo2")->toPlainText(), QString("keep"));
  }

  void f4WithAnEmptyResultPaneChangesNothing() {
    QGuiApplication::clipboard()->setText("held");
    named<QCheckBox>("CheckBox1")->setFocus();
    QTest::keyClick(named<QCheckBox>("CheckBox1"), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("held"));
    QCOMPARE(QApplication::focusWidget(), named<QCheckBox>("CheckBox1"));
  }

  void f4JoinsLinesWithCrLf() {
    named<TextPane>("Memo1")->setPlainText("A == B\nC == D");
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("A == B\r\nC == D"));
  }

  void rightClickOpensThePopupMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("takesFocus");
    QTest::newRow("result pane") << "Memo1" << true;
    QTest::newRow("source pane") << "Memo2" << true;
    QTest::newRow("label") << "Label1" << false;
    QTest::newRow("instructions") << "RzPanel1" << false;
    QTest::newRow("link") << "RzURLLabel1" << false;
    QTest::newRow("group box") << "GroupBox1" << false;
  }

  void rightClickOpensThePopupMenu() {
    QFETCH(QString, control);
    QFETCH(bool, takesFocus);
    auto* widget = form_->findChild<QWidget*>(control);
    QWidget* target = widget;
    if (auto* pane = qobject_cast<TextPane*>(widget)) target = pane->viewport();
    named<QCheckBox>("CheckBox1")->setFocus();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &request);
    QTRY_VERIFY(named<QMenu>("PopupMenu1")->isVisible());
    const QList<QAction*> items = named<QMenu>("PopupMenu1")->actions();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items[0]->text(), QString("&Traduci"));
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(items[3]->text(), QString("&Ascolta la pronuncia"));
    QCOMPARE(items[3]->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(items[4]->isSeparator());
    QCOMPARE(items[5], named<QAction>("Cercaanchelaformabase1"));
    QCOMPARE(QApplication::focusWidget(), takesFocus ? widget : named<QCheckBox>("CheckBox1"));
    named<QMenu>("PopupMenu1")->hide();
  }

  void contextMenuKeyOpensTheMenuAtTheFocusedControl() {
    named<TextPane>("Memo1")->setFocus();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(40, 30),
                              named<TextPane>("Memo1")->mapToGlobal(QPoint(40, 30)));
    QApplication::sendEvent(named<TextPane>("Memo1"), &request);
    QTRY_VERIFY(named<QMenu>("PopupMenu1")->isVisible());
    QCOMPARE(named<QMenu>("PopupMenu1")->pos(),
             named<TextPane>("Memo1")->viewport()->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(QApplication::focusWidget(), named<TextPane>("Memo1"));
    named<QMenu>("PopupMenu1")->hide();
  }

  void menuItemRunsTheCommand() {
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    named<TextPane>("Memo1")->setFocus();
    named<QAction>("raduci1")->trigger();
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
  }

  // The last item of the popup menu: ticked at the first start, no shortcut key, and
  // remembered from one run to the next.
  void baseFormItemIsRememberedBetweenRuns() {
    QAction* item = named<QAction>("Cercaanchelaformabase1");
    QCOMPARE(item->text(), QString("Cerca anche la forma base"));
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());
    QVERIFY(item->shortcut().isEmpty());
    QVERIFY(form_->lookupOptions().baseForms);
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!form_->lookupOptions().baseForms);
    restart();
    QVERIFY(!named<QAction>("Cercaanchelaformabase1")->isChecked());
    QVERIFY(!form_->lookupOptions().baseForms);
    named<QAction>("Cercaanchelaformabase1")->trigger();
    restart();
    QVERIFY(named<QAction>("Cercaanchelaformabase1")->isChecked());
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
        {"ticked: punctuation alone", true, "\"(", "", "old", ""},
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
    named<QAction>("Cercaanchelaformabase1")->setChecked(ticked);
    QCOMPARE(form_->lookupOptions().baseForms, ticked);
    named<TextPane>("Memo1")->setPlainText("old");
    named<TextPane>("Memo2")->setPlainText(selection);
    named<TextPane>("Memo2")->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(box.text, error);
    QCOMPARE(named<QLineEdit>("Edit1")->text(), query);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), results);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(selection).replace("\n", "\r\n"));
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
    named<QAction>("Cercaanchelaformabase1")->trigger();
    const bool removed = QFile::remove(folder);
    QVERIFY(box.seen);
    QCOMPARE(box.text, "Cannot save the settings in " + folder + "/zefirano.conf.");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(removed);
    QVERIFY(!named<QAction>("Cercaanchelaformabase1")->isChecked());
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
    QVERIFY(named<QAction>("Cercaanchelaformabase1")->isChecked());
    named<QAction>("Cercaanchelaformabase1")->trigger();
    QVERIFY(!form_->lookupOptions().baseForms);
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    restart();
    QVERIFY(named<QAction>("Cercaanchelaformabase1")->isChecked());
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
    named<TextPane>("Memo2")->setPlainText("long");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    const QString shown = named<TextPane>("Memo1")->toPlainText();
    const QString mark = QString(" [... riga tagliata: %1 caratteri in tutto]").arg(length);
    QCOMPARE(shown, cut ? QString::fromStdString(line.substr(0, 65536)) + mark
                        : QString::fromStdString(line));
    QTest::keyClick(named<TextPane>("Memo1"), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
  }

  void sweepAppendsWithTheCapCountingDisplayedLines() {
    named<QCheckBox>("CheckBox1")->setChecked(true);
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    const QStringList lines = named<TextPane>("Memo1")->toPlainText().split('\n');
    QCOMPARE(lines[0], QString("CAT == GATTO"));
    QCOMPARE(lines[1], QString(35, '-'));
    QCOMPARE(lines[2], QString("CAT == GATTO"));
    // Each CATALOGUE line wraps: the cap is reached with fewer than 101 lines of text.
    QVERIFY(lines.size() < 101);
    QVERIFY(named<TextPane>("Memo1")->displayedLineCount() > 100);
    QCOMPARE(lines.last(), QString("EDUCATION == ISTRUZIONE"));
    QCOMPARE(named<TextPane>("Memo1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(named<TextPane>("Memo1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(named<TextPane>("Memo1")->verticalScrollBar()->value(), 0);
    QCOMPARE(named<QProgressBar>("ProgressBar1")->value(), 0);
    QCOMPARE(named<QProgressBar>("ProgressBar1")->maximum(), 39);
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
    QGroupBox* box = named<QGroupBox>("GroupBox1");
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
    QProgressBar* bar = named<QProgressBar>("ProgressBar1");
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
    const SampleDictionary sample;
    QVERIFY(sample.ready);
    named<QCheckBox>("CheckBox1")->setChecked(true);
    const QStringList words = {"cat", "a", "education.", "qqqz", "\"the", "e"};
    QHash<QString, QString> first;
    for (int lookup = 0; lookup < 1000; ++lookup) {
      const QString& word = words[lookup % words.size()];
      named<TextPane>("Memo2")->setPlainText(word);
      named<TextPane>("Memo2")->selectAll();
      QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
      const QString results = named<TextPane>("Memo1")->toPlainText();
      if (!first.contains(word)) first[word] = results;
      if (results != first[word]) {
        QFAIL(qPrintable(QString("lookup %1 of %2 differs: %3").arg(lookup).arg(word, results)));
      }
      QCOMPARE(named<QProgressBar>("ProgressBar1")->value(), 0);
      if (lookup % 50 == 0) QCoreApplication::processEvents();  // and paints now and then
    }
    QVERIFY(first["cat"].startsWith("CAT == GATTO\n-----------------------------------\n"));
    QVERIFY(first["a"].count('\n') > 10);
    QCOMPARE(first["qqqz"], QString(35, '-'));
  }

  void exitButtonClosesOnEnterButNotOnEscape() {
    named<FaceButton>("RzButton1")->setFocus();
    QTest::keyClick(named<FaceButton>("RzButton1"), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
    QSignalSpy clicked(named<FaceButton>("RzButton1"), &QPushButton::clicked);
    QTest::keyClick(named<FaceButton>("RzButton1"), Qt::Key_Return);
    QTRY_COMPARE(clicked.count(), 1);
    QTRY_VERIFY(!form_->isVisible());
  }

  void exitButtonClosesOnSpace() {
    named<FaceButton>("RzButton1")->setFocus();
    QTest::keyClick(named<FaceButton>("RzButton1"), Qt::Key_Space);
    QTRY_VERIFY(!form_->isVisible());
  }

  // Pressing inside a selection and dragging selects anew, as in a plain text box: the text
  // is neither moved nor copied, in either pane.
  void draggingASelectionSelectsAndMovesNoText_data() {
    QTest::addColumn<QString>("pane");
    QTest::newRow("source pane") << "Memo2";
    QTest::newRow("result pane") << "Memo1";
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
    QTest::newRow("source pane") << "Memo2";
    QTest::newRow("result pane") << "Memo1";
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
    LinkLabel* link = named<LinkLabel>("RzURLLabel1");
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
    LinkLabel* link = named<LinkLabel>("RzURLLabel1");
    link->setOpener(opener);
    QSignalSpy ended(link, &LinkLabel::openEnded);
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mouseClick(link, Qt::LeftButton);
    // Back here while the opener waits: the window handles events meanwhile.
    QVERIFY(!link->isVisited());
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("CAT == GATTO"));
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
    named<LinkLabel>("RzURLLabel1")->setOpener(opener);
    QTest::mouseClick(named<LinkLabel>("RzURLLabel1"), Qt::LeftButton);
    QTRY_COMPARE(named<LinkLabel>("RzURLLabel1")->findChildren<QProcess*>().size(), 1);
    QProcess* running = named<LinkLabel>("RzURLLabel1")->findChildren<QProcess*>()[0];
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
    named<TextPane>("Memo2")->setPlainText("educaton");
    named<TextPane>("Memo2")->selectAll();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F2);
    MissRow* row = named<MissRow>("RigaNonTrovata");
    QVERIFY(row->isVisible());
    QCOMPARE(row->query(), QString("EDUCATON"));
    QVERIFY(row->message().contains("EDUCATON"));
    QVERIFY(row->message().contains("nessuna voce"));
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString());
    // The row covers the top of the pane, and the pane's text starts below it.
    QVERIFY(named<TextPane>("Memo1")->geometry().contains(row->geometry()));
    QVERIFY(named<TextPane>("Memo1")->viewport()->geometry().top() >= row->height());
    QVERIFY(arrived.wait(10000));
    QCOMPARE(row->suggestions().value(0), QString("EDUCATION"));
    QVERIFY(row->suggestions().size() <= MissRow::kMaxSuggestions);
    // F4 copies nothing on a miss: the clipboard keeps the selection F2 put there.
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F4);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("educaton"));
    // Tab reaches the suggestion after the result pane; Enter chooses it.
    named<TextPane>("Memo1")->setFocus();
    QTest::keyClick(named<TextPane>("Memo1"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), row->suggestionButton(0));
    QTest::keyClick(row->suggestionButton(0), Qt::Key_Return);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("EDUCATION == ISTRUZIONE"));
    QVERIFY(row->isHidden());
    QCOMPARE(named<TextPane>("Memo1")->viewport()->geometry().top(),
             named<TextPane>("Memo1")->frameWidth());
  }

  void suggestionIsChosenByAClick() {
    QSignalSpy arrived(form_, &MainWindow::suggestionsShown);
    form_->lookUpText("educaton");
    QVERIFY(arrived.wait(10000));
    MissRow* row = named<MissRow>("RigaNonTrovata");
    QTest::mouseClick(row->suggestionButton(0), Qt::LeftButton);
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), QString("EDUCATION == ISTRUZIONE"));
    QCOMPARE(named<QLineEdit>("Edit1")->text(), QString("EDUCATION"));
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
    named<QAction>("Cercaanchelaformabase1")->setChecked(ticked);
    named<QCheckBox>("CheckBox1")->setChecked(sweep);
    form_->lookUpText("zzqq");
    QCOMPARE(named<TextPane>("Memo1")->toPlainText(), results);
    QCOMPARE(named<MissRow>("RigaNonTrovata")->isVisible(), ticked);
    // A hit hides it.
    form_->lookUpText("cat");
    QVERIFY(named<MissRow>("RigaNonTrovata")->isHidden());
    QVERIFY(named<TextPane>("Memo1")->toPlainText().startsWith("CAT == GATTO"));
  }

  void missRowRescalesWithTheWindow() {
    form_->lookUpText("zzqq");
    MissRow* row = named<MissRow>("RigaNonTrovata");
    QCOMPARE(row->geometry(), QRect(10, 338, 661, 26));
    form_->resize(1402, 1054);
    QCOMPARE(row->geometry(), QRect(20, 676, 1322, 52));
    QCOMPARE(row->font().pointSize(), 20);
    QCOMPARE(row->suggestionButton(0)->font().pointSize(), 20);
    QVERIFY(named<TextPane>("Memo1")->viewport()->geometry().top() >= 52);
  }

  // Every visible control has a name and a description in Italian; hidden ones take no focus.
  void everyVisibleControlIsNamedForAssistiveTechnologies() {
    const char* const visible[] = {"NoBDEResizerPanel1", "GroupBox1", "Label1",  "Label2",
                                   "RzURLLabel1",        "Memo1",     "Memo2",   "CheckBox1",
                                   "ProgressBar1",       "RzButton1", "RzPanel1"};
    QSet<QString> names;
    for (const char* name : visible) {
      auto* control = named<QWidget>(name);
      QVERIFY2(!control->accessibleName().isEmpty(), name);
      QVERIFY2(!control->accessibleDescription().isEmpty(), name);
      if (control != named<QWidget>("GroupBox1")) names.insert(control->accessibleName());
    }
    // The panes and the bar are told apart.
    QCOMPARE(named<TextPane>("Memo1")->accessibleName(), QString("Traduzione italiana"));
    QCOMPARE(named<TextPane>("Memo2")->accessibleName(), QString("Testo inglese"));
    QCOMPARE(names.size(), static_cast<qsizetype>(std::size(visible) - 1));
    for (const char* hidden : {"Button1", "Edit1"}) {
      QCOMPARE(named<QWidget>(hidden)->focusPolicy(), Qt::NoFocus);
      QVERIFY(named<QWidget>(hidden)->isHidden());
    }
  }

  void shiftF10OpensThePopupMenuLikeTheMenuKey_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("result pane") << "Memo1";
    QTest::newRow("source pane") << "Memo2";
    QTest::newRow("check box") << "CheckBox1";
  }

  void shiftF10OpensThePopupMenuLikeTheMenuKey() {
    QFETCH(QString, control);
    auto* widget = form_->findChild<QWidget*>(control);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(named<QMenu>("PopupMenu1")->isVisible());
    QWidget* client = widget;
    if (auto* pane = qobject_cast<TextPane*>(widget)) client = pane->viewport();
    QCOMPARE(named<QMenu>("PopupMenu1")->pos(), client->mapToGlobal(QPoint(0, 0)));
    named<QMenu>("PopupMenu1")->hide();
  }

  // F5 speaks the selection, or the first result's headword; nothing when there is neither.
  void pronunciationSpeaksTheSelectionOrTheFirstHeadword() {
    QCOMPARE(form_->textToSpeak(), QString());
    named<TextPane>("Memo1")->setPlainText("-----------------------------------\nCAT == GATTO");
    QCOMPARE(form_->textToSpeak(), QString("CAT"));
    named<TextPane>("Memo2")->setPlainText("the\nblack cat");
    named<TextPane>("Memo2")->selectAll();
    QCOMPARE(form_->textToSpeak(), QString("the black cat"));
  }

  void emptySelectionSpeaksNothing() {
    QSignalSpy ended(form_, &MainWindow::speechEnded);
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F5);
    QVERIFY(!ended.wait(300));
  }

  // Never blocks the window: F5 returns at once; the end, played or not, is told.
  void pronunciationEndsWithSoundOrAMessage() {
    QSignalSpy ended(form_, &MainWindow::speechEnded);
    named<TextPane>("Memo2")->setPlainText("cat");
    named<TextPane>("Memo2")->selectAll();
    ModalBox box;
    box.closeWhenShown();
    QElapsedTimer took;
    took.start();
    QTest::keyClick(named<TextPane>("Memo2"), Qt::Key_F5);
    QVERIFY(took.elapsed() < 1000);
    QVERIFY(ended.wait(20000));
    const QString message = ended.first().first().toString();
    if (!message.isEmpty()) {
      QTRY_VERIFY(box.seen);
      QCOMPARE(box.text, message);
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
    named<TextPane>("Memo2")->setFocus();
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
