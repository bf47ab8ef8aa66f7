/*
 * Tests the network search window against a simulated rig whose search responder answers the
 * broadcast query, while extra loopback sockets send further replies to the window's reply port
 * from other addresses. The fixture's helpers read the window's list and log, and build replies
 * from the responder's reply text. A test opens the search either on its own through openSearch or
 * from the start window's Command5 button. In the latter case the click returns only after the
 * search window has been dismissed, so the test first queues its steps inside the search window
 * with a zero-delay timer. Each test then waits on list counts or log text, because every reply
 * arrives asynchronously.
 */
#include "support/gui/FrontTestSupport.h"

#include "sim/SimSearchResponder.h"
#include "startup/EthernetFindDevicesForm.h"
#include "support/gui/DrawnPalettes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUdpSocket>

#include <map>
#include <memory>

namespace {

using Reply = SimSearchResponder::Reply;

class NetworkSearchTest : public FrontTest
{
protected:
    // Every test runs with the rig started in its search mode; EXPECT_TRUE reports a failed start
    // but lets the test go on.
    NetworkSearchTest() { EXPECT_TRUE(rig.start(SimRig::Search)); }

    // A search window on its own, shown modeless.
    EthernetFindDevicesForm *openSearch()
    {
        // reset destroys any window opened earlier before making the new one, and the fixture owns
        // it until teardown.
        form.reset(new EthernetFindDevicesForm(WindowHost::get()));
        form->show();
        return form.get();
    }
    // The texts come back in row order, so comparisons against a QStringList check both the
    // content and the order of arrival.
    QStringList entries(QWidget *f)
    {
        QStringList out;
        auto *list = child<QListWidget>(f, "List1");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    int listed(QWidget *f) { return child<QListWidget>(f, "List1")->count(); }
    QString log(QWidget *f) { return child<QPlainTextEdit>(f, "Text1")->toPlainText(); }

    // A datagram to the search's reply port from a loopback socket.
    void sendToReplyPort(const QByteArray &datagram)
    {
        if (!sender.state())
            sender.bind(QHostAddress::LocalHost, 0);
        sender.writeDatagram(datagram, QHostAddress::LocalHost, EthernetFindDevicesForm::kReplyPort);
    }

    // A reply from another loopback address, naming that address as its own.
    void sendFrom(const QString &address, Reply form)
    {
        // The address field is swapped only while the text is built, so the reply names the
        // sender's address; it is restored so later replies from the responder still name its own
        // address.
        const QString kept = responder.addressField;
        responder.addressField = address;
        const QByteArray datagram = responder.replyText(form);
        responder.addressField = kept;
        // One socket per address is kept and reused; binding it to that address makes the
        // datagram's source match the address the reply names.
        auto &socket = senders[address];
        if (!socket) {
            socket = std::make_unique<QUdpSocket>();
            socket->bind(QHostAddress(address), 0);
        }
        socket->writeDatagram(datagram, QHostAddress::LocalHost, EthernetFindDevicesForm::kReplyPort);
    }

    // The rig holds the search ports' lock while the sockets below exist.
    SimUnit &unit = rig.unit;
    SimSearchResponder &responder = rig.search();
    std::unique_ptr<EthernetFindDevicesForm> form;
    QUdpSocket sender;
    std::map<QString, std::unique_ptr<QUdpSocket>> senders;
};

TEST_F(NetworkSearchTest, OpeningBroadcastsTheQueryAndListsTheReply)
{
    auto *f = openSearch();
    // The responder answers the query by itself, so the first entry appears without any injected
    // reply.
    ASSERT_TRUE(waitFor([&] { return listed(f) == 1; }));
    ASSERT_EQ(responder.queries.size(), 1u);
    const auto &q = responder.queries[0];
    EXPECT_EQ(q.bytes, QByteArray("QVXSOLIDSTATESWITCH?"));
    // The query is the twenty bytes of the literal alone, with no terminator.
    EXPECT_EQ(q.bytes.size(), 20);
    EXPECT_EQ(q.fromPort, 4950);
    EXPECT_EQ(q.from, QHostAddress(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(q.to, QHostAddress(QStringLiteral("127.255.255.255")));
    // An entry reads address:httpPort, then the Telnet port, then the SSH port, taken from the rig
    // unit's defaults 80, 23 and 22.
    EXPECT_EQ(entries(f), QStringList{"127.0.0.1:80 Telnet: 23 SSH: 22"});
    EXPECT_EQ(child<QListWidget>(f, "List1")->currentRow(), 0);
    EXPECT_TRUE(log(f).contains(QStringLiteral("IP Address=127.0.0.1 ")));
    EXPECT_TRUE(dialogs.boxes.empty());
    // One query per search, no repeat.
    settle(100);
    EXPECT_EQ(responder.queries.size(), 1u);

    EXPECT_EQ(f->windowTitle(), QStringLiteral("Search Models on the Local Network"));
    // Integer division gives a fixed size of 833 by 400.
    EXPECT_EQ(f->size(), QSize(12495 / 15, 6000 / 15));
    EXPECT_EQ(child<QLabel>(f, "Label1")->text(),
              QStringLiteral("Please note to allow UDP Ports 4950 & 4951 on your Windows Firewall !"));
    EXPECT_EQ(child<QLabel>(f, "Label44")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(child<QLabel>(f, "Label3")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(child<QLabel>(f, "Label2")->text(),
              QStringLiteral("Search for Models (that support Ethernet Communication) on the Entire Local Network"));
    EXPECT_EQ(child<QLabel>(f, "Label44")->text(), QStringLiteral("Search Results:"));
    EXPECT_EQ(child<QLabel>(f, "Label3")->text(), QStringLiteral("IP List:"));
    EXPECT_EQ(child<QPushButton>(f, "Command1")->text(), QStringLiteral("Search..."));
    EXPECT_EQ(child<QPushButton>(f, "Command2")->text(), QStringLiteral("Select"));
    EXPECT_EQ(child<QPushButton>(f, "Command3")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(child<QPlainTextEdit>(f, "Text1")->isReadOnly());
}

TEST_F(NetworkSearchTest, ListsEveryReplyFormInArrivalOrder)
{
    // A Telnet port other than 23 shows which reply forms carry the unit's port and which ones
    // fall back to 23.
    unit.network.telnetPort = 2323;
    // The markup in the model name must show up verbatim in the plain-text log (checked at the
    // end).
    unit.master().modelName = QStringLiteral("<b>RC-1SP4T</b>");
    const Reply forms[] = {Reply::Full,  Reply::HttpMarker,   Reply::PortAndHttp,     Reply::NoTelnet,
                           Reply::NoSsh, Reply::LowerCaseSsh, Reply::LowerCaseTelnet, Reply::AddressOnly};
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return listed(f) == 1; })); // the responder's own reply
    for (int i = 0; i < 8; ++i) {
        sendFrom(QStringLiteral("127.0.0.%1").arg(i + 2), forms[i]);
        ASSERT_TRUE(waitFor([&] { return listed(f) == i + 2; })) << i;
    }
    // Read against the forms: NoTelnet and LowerCaseTelnet list Telnet 23 without SSH, NoSsh keeps
    // 2323 without SSH, LowerCaseSsh lists both ports, and AddressOnly lists the bare address.
    EXPECT_EQ(entries(f), (QStringList{
                              "127.0.0.1:80 Telnet: 2323 SSH: 22",
                              "127.0.0.2:80 Telnet: 2323 SSH: 22",
                              "127.0.0.3:80 Telnet: 2323 SSH: 22",
                              "127.0.0.4:80 Telnet: 2323 SSH: 22",
                              "127.0.0.5:80 Telnet: 23",
                              "127.0.0.6:80 Telnet: 2323",
                              "127.0.0.7:80 Telnet: 2323 SSH: 22",
                              "127.0.0.8:80 Telnet: 23",
                              "127.0.0.9",
                          }));
    EXPECT_EQ(child<QListWidget>(f, "List1")->currentRow(), 0);
    EXPECT_TRUE(log(f).contains(QStringLiteral("Model Name=<b>RC-1SP4T</b> ")));
}

// A unit that answers again is listed once: its later reply replaces its
// entry in place. (The search as first written listed every reply.)
TEST_F(NetworkSearchTest, AUnitThatAnswersTwiceIsListedOnce_Deviation)
{
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return listed(f) == 1; }));
    sendFrom(QStringLiteral("127.0.0.2"), Reply::Full);
    ASSERT_TRUE(waitFor([&] { return listed(f) == 2; }));
    unit.network.telnetPort = 2424;
    sendToReplyPort(responder.replyText(Reply::NoSsh));
    ASSERT_TRUE(waitFor([&] { return entries(f).value(0) == QStringLiteral("127.0.0.1:80 Telnet: 2424"); }));
    EXPECT_EQ(entries(f), (QStringList{"127.0.0.1:80 Telnet: 2424", "127.0.0.2:80 Telnet: 23 SSH: 22"}));
}

// However many units answer, the list holds at most kMaxEntries.
TEST_F(NetworkSearchTest, TheListIsCapped)
{
    // With the responder silent, only the injected replies count toward the list.
    unit.knobs.silent = true;
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return responder.queries.size() == 1; }));
    const int senders = EthernetFindDevicesForm::kMaxEntries + 10;
    for (int i = 0; i < senders; ++i) {
        sendFrom(QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200), Reply::Full);
        // Every 50 sends the event loop gets a turn, so the window reads as the test writes.
        if (i % 50 == 49)
            settle(5);
    }
    // The marker is not a valid reply. It is only logged, and once it shows up the replies sent
    // before it have been read.
    sendToReplyPort("last one");
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("last one")); }));
    EXPECT_EQ(listed(f), EthernetFindDevicesForm::kMaxEntries);
}

// A flood of valid replies from one sender lists one entry.
TEST_F(NetworkSearchTest, AFloodFromOneSenderIsReadInPassesAndListedOnce_Deviation)
{
    unit.knobs.silent = true;
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return responder.queries.size() == 1; }));
    const QByteArray good = responder.replyText(Reply::Full);
    for (int burst = 0; burst < 4; ++burst) {
        for (int i = 0; i < 100; ++i)
            sendToReplyPort(good);
        settle(5);
    }
    sendToReplyPort("last one");
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("last one")); }));
    EXPECT_EQ(listed(f), 1);
    EXPECT_EQ(entries(f), QStringList{"127.0.0.1:80 Telnet: 23 SSH: 22"});
}

TEST_F(NetworkSearchTest, AReplyNamingAnotherAddressIsLoggedNotListed)
{
    responder.addressField = QStringLiteral("127.0.0.2");
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("IP Address=127.0.0.2")); }));
    // The pause gives a wrongful listing time to appear before the count is checked.
    settle(50);
    EXPECT_EQ(listed(f), 0);
    // A reply that also claims a port holding an "@" is refused the same way.
    sendToReplyPort("IP Address=127.0.0.1 \rPort: 80@10.9.9.9 Telnet: 23 \r");
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("80@10.9.9.9")); }));
    EXPECT_EQ(listed(f), 0);
}

TEST_F(NetworkSearchTest, ReadsEveryPendingDatagramCapsThemAndBoundsTheLog)
{
    unit.knobs.silent = true;
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return responder.queries.size() == 1; }));
    // Three replies queued before the window gets to read any of them.
    const QByteArray good = responder.replyText(Reply::Full);
    // The three sends happen back to back, so they are all pending together when the window next
    // reads.
    for (int i = 0; i < 3; ++i)
        sendFrom(QStringLiteral("127.0.0.%1").arg(i + 2), Reply::Full);
    ASSERT_TRUE(waitFor([&] { return listed(f) == 3; }));

    // An oversized datagram is logged up to the cap only, and never listed.
    QByteArray big = good + QByteArray(2000, 'x') + "TAIL";
    sendToReplyPort(big);
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("xxxxxxxxxx")); }));
    settle(50);
    EXPECT_EQ(listed(f), 3);
    EXPECT_FALSE(log(f).contains(QStringLiteral("TAIL")));

    // A flood keeps only the newest lines.
    for (int i = 0; i < 700; ++i) {
        sendToReplyPort("line " + QByteArray::number(i));
        if (i % 50 == 49)
            settle(5);
    }
    ASSERT_TRUE(waitFor([&] { return log(f).contains(QStringLiteral("line 699")); }));
    // Only kLogLines blocks at most are kept, however many of the 700 lines arrive.
    EXPECT_LE(child<QPlainTextEdit>(f, "Text1")->blockCount(), EthernetFindDevicesForm::kLogLines);
    EXPECT_FALSE(log(f).contains(QStringLiteral("line 10\n")));
}

TEST_F(NetworkSearchTest, NoBroadcastAddressSendsNothingAndSaysWhy)
{
    NetEnvironmentTable elsewhere(QStringLiteral("127.0.0.1"), {{{10, 1, 2, 3}, {255, 0, 0, 0}}});
    NetEnvironment::set(&elsewhere);
    auto *f = openSearch();
    settle(100);
    EXPECT_TRUE(responder.queries.empty());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("not sent")));
    EXPECT_EQ(listed(f), 0);
    // The default table is put back so that later code sees the usual loopback network.
    NetEnvironment::set(&net_);
}

TEST_F(NetworkSearchTest, SelectNeedsAnEntryAndHandsTheUnitOver)
{
    unit.knobs.silent = true;
    auto *f = openSearch();
    ASSERT_TRUE(waitFor([&] { return responder.queries.size() == 1; }));
    // With an empty list, Select only shows the prompt and the window stays open.
    click(f, "Command2");
    EXPECT_EQ(dialogs.texts(), QStringList{"Please select IP from the List"});
    EXPECT_TRUE(f->isVisible());

    unit.network.httpPort = 8080;
    unit.network.telnetPort = 2323;
    unit.network.sshPort = 2222;
    sendFrom(QStringLiteral("127.0.0.2"), Reply::NoSsh);
    ASSERT_TRUE(waitFor([&] { return listed(f) == 1; }));
    sendToReplyPort(responder.replyText(Reply::Full));
    ASSERT_TRUE(waitFor([&] { return listed(f) == 2; }));
    child<QListWidget>(f, "List1")->setCurrentRow(1);
    // A placeholder value shows that the SSH port in state is overwritten by the entry's port.
    state().EthSshPort = QStringLiteral("before");
    click(f, "Command2");
    EXPECT_EQ(state().EthIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(state().EthHttpPort, QStringLiteral("8080"));
    EXPECT_EQ(state().EthTelnetPort, QStringLiteral("2323"));
    EXPECT_EQ(state().EthSshPort, QStringLiteral("2222"));
    EXPECT_TRUE(f->selected());
    EXPECT_TRUE(f->unloaded());
    EXPECT_FALSE(f->isVisible());
    // The receiver is closed: the port is free again.
    QUdpSocket probe;
    // The bind succeeds only if the window let go of its reply port when it was unloaded.
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, EthernetFindDevicesForm::kReplyPort));
}

TEST_F(NetworkSearchTest, SelectInTheStartWindowFillsTheBoxes)
{
    unit.network.httpPort = 8080;
    unit.network.telnetPort = 2323;
    unit.network.sshPort = 2222;
    StartForm *start = showStartForm();
    bool sawSearch = false;
    // The steps inside the search window are queued before the click, because the click returns
    // only once the window is dismissed.
    QTimer::singleShot(0, [&] {
        auto *f = findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm);
        ASSERT_NE(f, nullptr);
        sawSearch = waitFor([&] { return listed(f) == 1; });
        click(f, "Command2");
    });
    click(start, "Command5");
    EXPECT_TRUE(sawSearch);
    EXPECT_EQ(child<QLineEdit>(start, "Text5")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(child<QLineEdit>(start, "Text2")->text(), QStringLiteral("8080"));
    EXPECT_EQ(child<QLineEdit>(start, "Text1")->text(), QStringLiteral("2323"));
    EXPECT_EQ(child<QLineEdit>(start, "Text3")->text(), QStringLiteral("2222"));
    // The settle lets the deferred unload finish before the window lookup is checked.
    settle(10);
    EXPECT_EQ(findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm), nullptr); // unloaded
}

TEST_F(NetworkSearchTest, AnEntryWithoutTelnetGivesPort23AndKeepsTheSshPort)
{
    unit.network.httpPort = 8080;
    unit.network.sshPort = 2222;
    // The responder sends only the form without Telnet, so the entry lists Telnet 23 and no SSH
    // port.
    responder.replies = {Reply::NoTelnet};
    state().EthSshPort = QStringLiteral("2200");
    StartForm *start = showStartForm();
    QTimer::singleShot(0, [&] {
        auto *f = findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm);
        ASSERT_NE(f, nullptr);
        waitFor([&] { return listed(f) == 1; });
        EXPECT_EQ(entries(f), QStringList{"127.0.0.1:8080 Telnet: 23"});
        click(f, "Command2");
    });
    click(start, "Command5");
    EXPECT_EQ(state().EthIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(state().EthHttpPort, QStringLiteral("8080"));
    EXPECT_EQ(state().EthTelnetPort, QStringLiteral("23"));
    // The entry has no SSH port, so the state keeps its 2200. Meanwhile the start window's SSH box
    // shows 22, as checked next.
    EXPECT_EQ(state().EthSshPort, QStringLiteral("2200"));
    const QStringList boxes = {child<QLineEdit>(start, "Text5")->text(), child<QLineEdit>(start, "Text2")->text(),
                               child<QLineEdit>(start, "Text1")->text(), child<QLineEdit>(start, "Text3")->text()};
    EXPECT_EQ(boxes, (QStringList{"127.0.0.1", "8080", "23", "22"}));
}

TEST_F(NetworkSearchTest, AnAddressOnlyEntryHandsOverTheAddressAlone)
{
    responder.replies = {Reply::AddressOnly};
    StartForm *start = showStartForm();
    QTimer::singleShot(0, [&] {
        auto *f = findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm);
        ASSERT_NE(f, nullptr);
        waitFor([&] { return listed(f) == 1; });
        // A double-click selects like "Select".
        auto *list = child<QListWidget>(f, "List1");
        // Emitting the signal directly stands in for a mouse double-click on row 0.
        emit list->itemDoubleClicked(list->item(0));
    });
    click(start, "Command5");
    const QStringList boxes = {child<QLineEdit>(start, "Text5")->text(), child<QLineEdit>(start, "Text2")->text(),
                               child<QLineEdit>(start, "Text1")->text(), child<QLineEdit>(start, "Text3")->text()};
    EXPECT_EQ(boxes, (QStringList{"127.0.0.1", "80", "23", "22"}));
    EXPECT_EQ(state().EthIP, QStringLiteral("127.0.0.1"));
    // With only an address in the entry, the HTTP port in state stays empty, while the boxes show
    // 80, 23 and 22.
    EXPECT_EQ(state().EthHttpPort, QString());
}

TEST_F(NetworkSearchTest, AReplyPortHeldElsewhereIsReportedAndTheQueryStillGoes)
{
    QUdpSocket holder;
    // Holding the reply port on every interface makes the window's own bind fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, EthernetFindDevicesForm::kReplyPort));
    openSearch();
    ASSERT_TRUE(waitFor([&] { return responder.queries.size() == 1; }));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The failed bind is reported in exactly one box, while the query is still broadcast.
    EXPECT_FALSE(dialogs.boxes[0].text.isEmpty());
}

// "Cancel" hides the window and lets the receiver go (the search as first
// written kept it bound and listening); the next showing binds it again.
TEST_F(NetworkSearchTest, CancelReleasesTheReceiverAndTheCloseBoxKeepsTheBoxes_Deviation)
{
    StartForm *start = showStartForm();
    // A preset address shows that Cancel leaves the start window's boxes as they were.
    child<QLineEdit>(start, "Text5")->setText(QStringLiteral("10.0.0.9"));
    EthernetFindDevicesForm *kept = nullptr;
    QTimer::singleShot(0, [&] {
        kept = findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm);
        ASSERT_NE(kept, nullptr);
        waitFor([&] { return listed(kept) == 1; });
        click(kept, "Command3");
    });
    click(start, "Command5");
    ASSERT_NE(kept, nullptr);
    const QStringList boxes = {child<QLineEdit>(start, "Text5")->text(), child<QLineEdit>(start, "Text2")->text(),
                               child<QLineEdit>(start, "Text1")->text(), child<QLineEdit>(start, "Text3")->text()};
    EXPECT_EQ(boxes, (QStringList{"10.0.0.9", "80", "23", "22"}));
    // Hidden and still loaded, with its list, but no longer listening.
    EXPECT_FALSE(kept->isVisible());
    // Cancel only hides the window: the same instance is still registered and keeps its one entry.
    EXPECT_EQ(findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm), kept);
    EXPECT_EQ(listed(kept), 1);
    {
        // The probe lives in its own scope, so it frees the port again before the window is shown
        // a second time.
        QUdpSocket probe;
        EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, EthernetFindDevicesForm::kReplyPort));
    }

    // Shown again: a fresh search with an empty list first; then the close box.
    int listedAtShow = -1;
    QTimer::singleShot(0, [&] {
        // This is read on the first turn of the event loop after showing, before any reply
        // arrives: the list must already have been emptied.
        listedAtShow = listed(kept);
        waitFor([&] { return listed(kept) == 1; });
        // The close box rather than Cancel: it too leaves the boxes untouched, and it unloads the
        // window.
        kept->close();
    });
    click(start, "Command5");
    EXPECT_EQ(listedAtShow, 0);
    // The second showing sent a new query, which makes two queries in all.
    EXPECT_EQ(responder.queries.size(), 2u);
    const QStringList after = {child<QLineEdit>(start, "Text5")->text(), child<QLineEdit>(start, "Text2")->text(),
                               child<QLineEdit>(start, "Text1")->text(), child<QLineEdit>(start, "Text3")->text()};
    EXPECT_EQ(after, boxes);
    EXPECT_EQ(findWindow<EthernetFindDevicesForm>(WindowHost::get(), WindowKind::EthernetFindDevicesForm), nullptr);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The search opened again and again, each time a new window that lists the
// unit: what the style keeps of what it drew stays as it was after the first
// openings, however many follow.
TEST_F(NetworkSearchTest, SearchesOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    // Each of the 12 openings yields a new window, or null when no unit gets listed, so
    // palettesOverOpenings can count what the style has kept.
    const std::vector<size_t> counts = palettesOverOpenings(12, [&]() -> QWidget * {
        QWidget *w = WindowHost::get().open(WindowKind::EthernetFindDevicesForm);
        if (w && !waitFor([&] { return listed(w) == 1; }))
            return nullptr;
        return w;
    });
    expectSteadyOverOpenings(counts, 12);
    // One query per opening, and no box shown along the way.
    EXPECT_EQ(responder.queries.size(), 12u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
