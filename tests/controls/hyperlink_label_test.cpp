// The link label as a user meets it: what it shows, the hover look and its end, the click that
// opens the target through the installed opener, and the message when it cannot.
#include "controls/hyperlink_label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include "widget_test_support.h"

namespace controls {
namespace {

// Replaces the opener and the failure report for one test and records what reaches them.
class FakeDesktop {
 public:
  explicit FakeDesktop(bool opens) {
    // Each setter returns the hook it replaced, which the destructor puts back. The lambdas
    // capture this, so the hooks only see the object while it lives.
    previous_opener_ = SetLinkOpener([this, opens](const QUrl& url) {
      opened.push_back(url);
      return opens;
    });
    // The parent widget is ignored. Only the message text is kept for the checks.
    previous_reporter_ = SetLinkFailureReporter([this](QWidget*, const QString& message) { reports << message; });
  }
  ~FakeDesktop() {
    SetLinkOpener(std::move(previous_opener_));
    SetLinkFailureReporter(std::move(previous_reporter_));
  }
  std::vector<QUrl> opened;
  QStringList reports;

 private:
  LinkOpener previous_opener_;
  LinkFailureReporter previous_reporter_;
};

// True when some pixel of the label, as the user sees it over a white parent, has `colour`.
bool ShowsColour(QWidget& parent, QWidget& label, QColor colour) {
  // Grabbing the parent over the label's rectangle includes whatever the parent shows behind the
  // label. A colour match is exact, so an antialiased edge is not enough on its own.
  const QImage image = parent.grab(label.geometry()).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

class LinkLabelTest : public ::testing::Test {
 protected:
  LinkLabelTest() {
    parent.resize(400, 120);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    // A child in the bottom strip gives the pointer somewhere to go that is off the link.
    elsewhere = new QWidget(&parent);
    elsewhere->setGeometry(0, 80, 400, 40);
  }
  void Show() {
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }

  // Members are built in declaration order, so the application exists before any widget is
  // created.
  controls_test::ApplicationFirst app;
  QWidget parent;
  QWidget* elsewhere;
};

TEST_F(LinkLabelTest, ShowsItsTargetWhenItHasNoTextAndFitsIt) {
  CLinkLabel link(&parent);
  link.move(20, 10);
  link.SetLinkTarget(QStringLiteral("https://example.org/support"));
  // With no text of its own, the label shows its target and uses it as the tooltip. It then
  // resizes to the text's advance and line height without moving.
  EXPECT_EQ(link.Text(), QStringLiteral("https://example.org/support"));
  EXPECT_EQ(link.toolTip(), QStringLiteral("https://example.org/support"));
  const QFontMetrics metrics(link.font());
  EXPECT_EQ(link.size(), QSize(metrics.horizontalAdvance(link.Text()), metrics.height()));
  EXPECT_EQ(link.pos(), QPoint(20, 10));
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);

  // A label with a text opens its text until it gets a target.
  CLinkLabel named(QStringLiteral("example.org"), &parent);
  // A label created with a text uses that text as its target until it is given one.
  EXPECT_EQ(named.LinkTarget(), QStringLiteral("example.org"));
  EXPECT_EQ(named.toolTip(), QStringLiteral("example.org"));
}

TEST_F(LinkLabelTest, RightAlignedKeepsItsRightEdgeWhenTheTextGrows) {
  CLinkLabel link(QStringLiteral("short"), &parent);
  link.TakeOverStyle(CLinkLabel::kStyleRight);
  link.setGeometry(100, 10, 200, 20);
  link.FitToText();
  // QRect's right() is inclusive: 100 + 200 - 1 = 299. After fitting and again after growing, this
  // edge stays put and the left edge moves instead.
  EXPECT_EQ(link.geometry().right(), 299);
  link.SetText(QStringLiteral("a much longer text than before"));
  EXPECT_EQ(link.geometry().right(), 299);
  EXPECT_GT(link.width(), 100);
}

TEST_F(LinkLabelTest, HoverColoursAndUnderlinesUntilThePointerLeaves) {
  CLinkLabel link(QStringLiteral("Support and feedback"), &parent);
  link.move(10, 10);
  Show();
  EXPECT_TRUE(ShowsColour(parent, link, CLinkLabel::kDefaultLinkColour));
  EXPECT_FALSE(link.IsUnderlined());

  QTest::mouseMove(&link, QPoint(5, 5));
  EXPECT_TRUE(link.IsOver());
  EXPECT_TRUE(link.IsUnderlined());
  EXPECT_TRUE(link.IsHoverTimerActive());
  EXPECT_TRUE(ShowsColour(parent, link, CLinkLabel::kDefaultHoverColour));

  QTest::mouseMove(elsewhere, QPoint(5, 5));
  // Leaving is noticed asynchronously rather than at the move itself, so the check is retried for
  // up to 500 ms. At the end the hover timer must have stopped and the normal colour returned.
  QTRY_VERIFY_WITH_TIMEOUT(!link.IsOver(), 500);
  EXPECT_FALSE(link.IsUnderlined());
  EXPECT_FALSE(link.IsHoverTimerActive());
  EXPECT_TRUE(ShowsColour(parent, link, CLinkLabel::kDefaultLinkColour));
  EXPECT_FALSE(ShowsColour(parent, link, CLinkLabel::kDefaultHoverColour));
}

TEST_F(LinkLabelTest, AlwaysUnderlinedStaysUnderlinedAfterLeaving) {
  CLinkLabel link(QStringLiteral("dorvane"), &parent);
  link.SetUnderlineMode(kUnderlineAlways);
  // A value outside the known modes is ignored and keeps the previous mode.
  link.SetUnderlineMode(7);  // not a mode: ignored
  EXPECT_EQ(link.UnderlineMode(), kUnderlineAlways);
  Show();
  QTest::mouseMove(&link, QPoint(3, 3));
  QTest::mouseMove(elsewhere, QPoint(5, 5));
  QTRY_VERIFY_WITH_TIMEOUT(!link.IsOver(), 500);
  EXPECT_TRUE(link.IsUnderlined());
  link.SetUnderlineMode(kUnderlineNever);
  QTest::mouseMove(&link, QPoint(3, 3));
  EXPECT_TRUE(link.IsOver());
  EXPECT_FALSE(link.IsUnderlined());
}

TEST_F(LinkLabelTest, ClickOpensTheTargetAndTurnsVisited) {
  FakeDesktop desktop(true);
  CLinkLabel link(QStringLiteral("Our site"), &parent);
  link.SetLinkTarget(QStringLiteral("https://example.org/"));
  Show();
  QSignalSpy opened(&link, &CLinkLabel::Opened);
  // A left click opens the target exactly once and emits Opened. It turns the label visited and
  // clears the hover state, so the visited colour shows right away.
  QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://example.org/")));
  EXPECT_EQ(opened.count(), 1);
  EXPECT_TRUE(link.IsVisited());
  EXPECT_FALSE(link.IsOver());
  EXPECT_TRUE(desktop.reports.isEmpty());
  EXPECT_TRUE(ShowsColour(parent, link, CLinkLabel::kDefaultVisitedColour));

  // A right click and a press that ends outside open nothing.
  QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(4, 4));
  // The press lands on the label, but the release lands below it, so no open happens.
  QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(4, link.height() + 20));
  EXPECT_EQ(desktop.opened.size(), 1u);
}

TEST_F(LinkLabelTest, FailureSaysWhyAndStaysUnvisited) {
  FakeDesktop desktop(false);
  QTemporaryDir dir;
  CLinkLabel link(QStringLiteral("Manual"), &parent);
  Show();
  struct Case {
    QString target;
    const char* reason;
  } cases[] = {
      {dir.path() + "/missing.html", "The specified file was not found."},
      {dir.path() + "/no/such/folder/page.html", "The specified path was not found."},
      {QStringLiteral("https://example.org/"), "There is no application associated\nwith the given filename extension."},
  };
  for (const Case& c : cases) {
    desktop.reports.clear();
    link.SetLinkTarget(c.target);
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(desktop.reports.size(), 1) << c.target.toStdString();
    EXPECT_EQ(desktop.reports[0], QStringLiteral("Unable to open hyperlink:\n\n") + QString::fromUtf8(c.reason));
    EXPECT_FALSE(link.IsVisited());
  }
  // The opener is still called first for every target, local paths included. The failure text is
  // derived only after it reports failure.
  EXPECT_EQ(desktop.opened.back(), QUrl(QStringLiteral("https://example.org/")));
  EXPECT_TRUE(desktop.opened.front().isLocalFile());
}

}  // namespace
}  // namespace controls
