#include "app/device_notifier.h"

#include <QCoreApplication>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Events through a pipe: writing one byte makes the read end readable.
class PipeSource final : public DeviceEventSource {
public:
    explicit PipeSource(std::deque<Event>* events) : FEvents(events)
    {
        if (pipe(FPipe) != 0)
            FPipe[0] = FPipe[1] = -1;
    }
    ~PipeSource() override
    {
        close(FPipe[0]);
        close(FPipe[1]);
    }
    int Fd() const override { return FPipe[0]; }
    int WriteEnd() const { return FPipe[1]; }
    Event ReceiveEvent() override
    {
        char c;
        if (read(FPipe[0], &c, 1) != 1 || FEvents->empty())
            return Event::None;
        const Event e = FEvents->front();
        FEvents->pop_front();
        return e;
    }

private:
    std::deque<Event>* FEvents;
    int FPipe[2]{-1, -1};
};

} // namespace

TEST(DeviceNotifier, FailureIsReportedAndStartUpGoesOn)
{
    DeviceNotifier notifier([](QString* error) -> std::unique_ptr<DeviceEventSource> {
        *error = QStringLiteral("no udev here");
        return nullptr;
    });
    EXPECT_FALSE(notifier.Start());
    EXPECT_FALSE(notifier.IsActive());
    EXPECT_EQ(notifier.ErrorText(), "no udev here");
}

TEST(DeviceNotifier, EventsBecomeSignals)
{
    std::deque<DeviceEventSource::Event> events{DeviceEventSource::Event::Added, DeviceEventSource::Event::None,
                                                DeviceEventSource::Event::Removed};
    PipeSource* source = nullptr;
    DeviceNotifier notifier([&](QString*) {
        auto s = std::make_unique<PipeSource>(&events);
        source = s.get();
        return s;
    });
    ASSERT_TRUE(notifier.Start());
    EXPECT_TRUE(notifier.Start()); // a second start keeps the first source
    ASSERT_NE(source, nullptr);
    int arrived = 0;
    int removed = 0;
    QObject::connect(&notifier, &DeviceNotifier::Arrived, [&] { ++arrived; });
    QObject::connect(&notifier, &DeviceNotifier::Removed, [&] { ++removed; });
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(write(source->WriteEnd(), "x", 1), 1);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(removed, 1);
}

// The production source, whichever way this machine allows: opened, it is
// a non-blocking netlink socket, so that taking an event never stalls the
// UI thread, and a notifier on it starts; refused (a container without the
// netlink socket), it names the step that failed, and a notifier on it
// fails to start with the same words.
TEST(DeviceNotifier, UdevSourceOpensOrSaysWhy)
{
    QString error;
    auto source = DeviceNotifier::CreateUdevSource(&error);
    DeviceNotifier notifier;
    if (source) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const int fd = source->Fd();
        ASSERT_GE(fd, 0);
        struct stat info {};
        ASSERT_EQ(fstat(fd, &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        int domain = -1;
        socklen_t size = sizeof domain;
        ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size), 0);
        EXPECT_EQ(domain, AF_NETLINK);
        EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_EQ(source->ReceiveEvent(), DeviceEventSource::Event::None) << "nothing waits, and nothing blocks";
        EXPECT_TRUE(notifier.Start());
        EXPECT_TRUE(notifier.IsActive());
        EXPECT_TRUE(notifier.ErrorText().isEmpty());
    } else {
        const QStringList steps{QStringLiteral("udev is not available"), QStringLiteral("cannot open the udev monitor"),
                                QStringLiteral("cannot watch subsystem hidraw")};
        EXPECT_TRUE(steps.contains(error)) << error.toStdString();
        EXPECT_FALSE(notifier.Start());
        EXPECT_FALSE(notifier.IsActive());
        EXPECT_EQ(notifier.ErrorText(), error);
    }
}
