// Load on the relay: starts build/zapra-relay, then opens rooms in steps on loopback, each with two
// seats sending at the duel's rate (the game's 20 frames a second, each with its 3 game frames'
// frontiers, a world hash four times a second, an input now and then) and its spectators. At each
// step it measures, over a window, the relay's share of one core, its memory per room and the
// time from a seat's send to the other seat's (and spectators') receipt, at p50 and p99.
//   zapra_relay_load [--rooms 250,500,1000,2000] [--spectators 1] [--seconds 5] [--rate 20]
//                    [--threads 4] [--relay-cpu N] [--relay PATH]
// --rate: frames a second per seat. --threads: the generator's threads, each with rooms of its
// own, so that the relay and not the generator is the limit. --relay-cpu: the one core the relay
// runs on (the generator then keeps off it).
#include "bench/RelayChild.h"
#include "game/net/RelayFrame.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <memory>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

namespace {

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What the load measures while a window is open.
struct Window {
    bool open = false;
    std::vector<double> latenciesMs;
    long frames = 0;
};

// One game's connection: a seat that sends at the duel's rate, or a spectator that only reads.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    // Keeps a reference to the window, so main resets that one object between steps and every
    // client sees the change.
    LoadClient(boost::asio::io_context& io, Window& window) : ws(io), window(window) {}

    // Connects, upgrades and sends `first` (host, join or watch); `welcomed` runs on the Welcome.
    void start(int port, const std::string& address, const RelayFrame& first,
               std::function<void(const std::string&)> welcomed) {
        onWelcome = std::move(welcomed);
        uint8_t bytes[16];
        firstFrame.assign(bytes, bytes + encodeRelayFrame(first, bytes, sizeof bytes));
        const boost::asio::ip::tcp::endpoint relay(boost::asio::ip::make_address("127.0.0.1"),
                                                   uint16_t(port));
        beast::get_lowest_layer(ws).async_connect(relay, [self = shared_from_this(),
                                                          address](beast::error_code e) {
            if (e) return self->fail("connect", e);
            beast::get_lowest_layer(self->ws).socket().set_option(boost::asio::ip::tcp::no_delay(true), e);
            self->ws.set_option(websocket::stream_base::decorator(
                [address](websocket::request_type& request) { request.set("X-Load-Address", address); }));
            self->ws.async_handshake("127.0.0.1", "/", [self](beast::error_code e) {
                if (e) return self->fail("handshake", e);
                self->ws.binary(true);
                self->queue(self->firstFrame);
                self->read();
            });
        });
    }

    // The messages of `gameFrames` game frames (from game frame `first` on): a frontier each, a hash
    // every 15th game frame and an input every 40th.
    void sendFrame(long first, int gameFrames) {
        if (!seated) return;
        uint8_t payload[256] = {};
        size_t size = 0;
        const auto message = [&](size_t length) {
            payload[size] = 0;
            payload[size + 1] = uint8_t(length);
            size += 2 + length;
        };
        message(5 + 8); // frontier (5 bytes), with the send time in the bench's copy
        const int64_t sent = nowNs();
        std::memcpy(payload + 7, &sent, sizeof sent);
        for (long f = first; f < first + gameFrames; ++f) {
            if (f > first) message(5);
            if (f % 15 == 0) message(13);
            if (f % 40 == 0) message(9);
        }
        uint8_t frame[300];
        const size_t frameSize = encodeRelayFrame(RelayFrame::send(payload, size), frame, sizeof frame);
        queue(std::vector<uint8_t>(frame, frame + frameSize));
    }

    bool seated = false;

private:
    // Reports only the first error of a client. The handler that called it returns without
    // starting another operation, so that chain of reads or writes ends here.
    void fail(const char* what, beast::error_code e) {
        if (!failed) std::fprintf(stderr, "relay_load: %s: %s\n", what, e.message().c_str());
        failed = true;
    }

    void queue(std::vector<uint8_t> frame) {
        outbox.push_back(std::move(frame));
        // A websocket stream allows one async_write at a time. A size of 1 means that nothing was
        // being written; otherwise the running write's handler will reach this frame in its turn.
        if (outbox.size() == 1) writeFront();
    }

    void writeFront() {
        ws.async_write(boost::asio::buffer(outbox.front()),
                       [self = shared_from_this()](beast::error_code e, size_t) {
                           if (e) return self->fail("write", e);
                           self->outbox.pop_front();
                           if (!self->outbox.empty()) self->writeFront();
                       });
    }

    void read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code e, size_t) {
            if (e) return self->fail("read", e);
            self->take();
            self->buffer.clear();
            self->read();
        });
    }

    // Handles one received message; one that doesn't decode is dropped. The first Welcome a host
    // gets carries the room code that its guest and spectators need.
    void take() {
        RelayFrame frame;
        const auto data = buffer.data();
        if (!decodeRelayFrame(static_cast<const uint8_t*>(data.data()), data.size(), frame)) return;
        if (frame.type == RelayFrame::Welcome) {
            seated = frame.role != RelayFrame::Spectator;
            if (onWelcome) onWelcome(frame.code);
        } else if (frame.type == RelayFrame::Relayed && frame.payloadSize >= 15 && window.open) {
            // The length check of 15 covers the 7 bytes before the time and the 8 of the time
            // itself. The result includes any wait in the sender's outbox and in this process's
            // own event loop, not just the relay's share.
            int64_t sent;
            std::memcpy(&sent, frame.payload + 7, sizeof sent);
            window.latenciesMs.push_back((nowNs() - sent) / 1e6);
        } else if (frame.type == RelayFrame::Refused) {
            std::fprintf(stderr, "relay_load: refused: %s\n", RelayFrame::reasonName(frame.reason));
        }
    }

    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    Window& window;
    std::deque<std::vector<uint8_t>> outbox;
    std::vector<uint8_t> firstFrame;
    std::function<void(const std::string&)> onWelcome;
    bool failed = false;
};

// Reorders values in place, which is enough to find one rank without a full sort. With 200 values,
// p = 0.99 picks index 198; the min keeps p = 1 inside the vector. An empty vector gives 0.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

std::vector<int> parseList(const char* text) {
    std::vector<int> list;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        list.push_back(std::atoi(item.c_str()));
    return list;
}

// What a window measured on one generator thread.
struct Measured {
    std::vector<double> latenciesMs;
    long frames = 0, late = 0;
};

// One generator thread: its own loop, its rooms, its ticker; steered from main by posted calls.
class LoadThread {
public:
    LoadThread(int port, int rate, int spectators) : port(port), rate(rate), spectators(spectators) {
        thread = std::thread([this] { io.run(); });
    }
    ~LoadThread() {
        work.reset();
        io.stop();
        thread.join();
    }

    // Opens rooms numbered from `first` until the thread holds `count` (each its own address).
    void openRooms(int first, int count) {
        boost::asio::post(io, [this, first, count] {
            if (!ticking) startTicker();
            for (; rooms < count; ++rooms)
                openRoom(first + rooms);
        });
    }
    int welcomedRooms() const { return welcomed.load(); }

    void openWindow(size_t expectedLatencies) {
        boost::asio::post(io, [this, expectedLatencies] {
            window = Window();
            window.latenciesMs.reserve(expectedLatencies);
            window.open = true;
            windowStart = Clock::now();
            framesAtStart = frameNumber;
        });
    }
    Measured closeWindow() {
        std::promise<Measured> done;
        boost::asio::post(io, [this, &done] {
            window.open = false;
            const double elapsed = std::chrono::duration<double>(Clock::now() - windowStart).count();
            const long expected = long(elapsed * rate) * long(seats.size());
            Measured measured;
            measured.frames = window.frames;
            measured.late = std::max(0L, expected - (frameNumber - framesAtStart) * long(seats.size()));
            measured.latenciesMs = std::move(window.latenciesMs);
            done.set_value(std::move(measured));
        });
        return done.get_future().get();
    }

private:
    void openRoom(int number) {
        const std::string address = "10." + std::to_string(number / 65536) + "." +
                                    std::to_string(number / 256 % 256) + "." + std::to_string(number % 256);
        auto host = std::make_shared<LoadClient>(io, window);
        seats.push_back(host);
        host->start(port, address, RelayFrame::host(), [this, address](const std::string& code) {
            auto guest = std::make_shared<LoadClient>(io, window);
            seats.push_back(guest);
            guest->start(port, address, RelayFrame::join(code.c_str()),
                         [this](const std::string&) { ++welcomed; });
            for (int s = 0; s < spectators; ++s) {
                auto watcher = std::make_shared<LoadClient>(io, window);
                watchers.push_back(watcher);
                watcher->start(port, address, RelayFrame::watch(code.c_str()), nullptr);
            }
        });
    }

    // Every seat sends a frame each period, the game frames of 60 a second it gathers. Players'
    // games do not send in step with each other, so the seats are spread over the period in
    // slots of a millisecond: a burst of every seat at once would measure the queue behind the
    // burst, not the relay's forwarding.
    void startTicker() {
        ticking = true;
        ticker.expires_after(std::chrono::milliseconds(16));
        ticker.async_wait([this](beast::error_code e) {
            if (!e) tick();
        });
    }
    void tick() {
        const int gameFrames = std::max(1, 60 / rate);
        const long slots = std::max(1, 1000 / rate);
        const long slot = slotNumber++ % slots;
        if (slot == 0) ++frameNumber;
        for (size_t i = size_t(slot); i < seats.size(); i += size_t(slots))
            seats[i]->sendFrame(frameNumber * gameFrames, gameFrames);
        if (window.open && slot == 0) window.frames += long(seats.size());
        ticker.expires_at(ticker.expiry() + std::chrono::microseconds(1000000 / rate / slots));
        ticker.async_wait([this](beast::error_code e) {
            if (!e) tick();
        });
    }

    int port, rate, spectators;
    boost::asio::io_context io{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    boost::asio::steady_timer ticker{io};
    bool ticking = false;
    Window window;
    std::vector<std::shared_ptr<LoadClient>> seats, watchers;
    int rooms = 0;
    std::atomic<int> welcomed{0};
    long frameNumber = 0, framesAtStart = 0, slotNumber = 0;
    Clock::time_point windowStart;
    std::thread thread;
};

// Keeps this process (and the threads it starts) off the relay's core.
void keepOffCpu(int cpu) {
    cpu_set_t allowed;
    if (cpu < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    CPU_CLR(cpu, &allowed);
    if (CPU_COUNT(&allowed) > 0) sched_setaffinity(0, sizeof allowed, &allowed);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> steps = {250, 500, 1000, 2000};
    int spectators = 1, threads = 4, relayCpu = -1;
    double seconds = 5;
    std::string relayPath = "build/zapra-relay";
    int rate = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--rooms")
            steps = parseList(argv[i + 1]);
        else if (name == "--spectators")
            spectators = std::atoi(argv[i + 1]);
        else if (name == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (name == "--relay")
            relayPath = argv[i + 1];
        else if (name == "--rate")
            rate = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
        else if (name == "--threads")
            threads = std::clamp(std::atoi(argv[i + 1]), 1, 64);
        else if (name == "--relay-cpu")
            relayCpu = std::atoi(argv[i + 1]);
    }
    rlimit files;
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    RelayChild relay;
    if (!relay.start(relayPath, relayCpu)) {
        std::fprintf(stderr, "relay_load: cannot start %s\n", relayPath.c_str());
        return 1;
    }
    keepOffCpu(relayCpu);
    std::vector<std::unique_ptr<LoadThread>> generators;
    for (int t = 0; t < threads; ++t)
        generators.push_back(std::make_unique<LoadThread>(relay.port(), rate, spectators));

    const long baseKb = relay.rssKb();
    std::printf("relay load: 2 seats at %d frames/s each, %d spectator(s) per room, %.0f s windows, %d "
                "generator threads%s\n",
                rate, spectators, seconds, threads,
                relayCpu >= 0 ? (", relay on cpu " + std::to_string(relayCpu)).c_str() : "");
    std::printf("%8s %12s %10s %12s %12s %10s %10s %12s\n", "rooms", "frames/s in", "relay cpu",
                "us per frame", "KB per room", "p50 ms", "p99 ms", "frames late");
    for (int target : steps) {
        const int perThread = (target + threads - 1) / threads;
        for (int t = 0; t < threads; ++t)
            generators[size_t(t)]->openRooms(t * 1000000 / threads, perThread);
        const auto welcomedRooms = [&] {
            int sum = 0;
            for (auto& g : generators)
                sum += g->welcomedRooms();
            return sum;
        };
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        while (welcomedRooms() < perThread * threads && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::seconds(2)); // settle
        const int held = welcomedRooms();
        for (auto& g : generators)
            g->openWindow(size_t(perThread) * 2 * size_t(rate * seconds) * size_t(1 + spectators) + 1024);
        const double cpuBefore = relay.cpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Measured all;
        for (auto& g : generators) {
            Measured part = g->closeWindow();
            all.frames += part.frames;
            all.late += part.late;
            all.latenciesMs.insert(all.latenciesMs.end(), part.latenciesMs.begin(), part.latenciesMs.end());
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = (relay.cpuSeconds() - cpuBefore) / elapsed;
        const double framesPerSecond = double(all.frames) / elapsed;
        std::printf("%8d %12.0f %9.0f%% %12.1f %12.1f %10.2f %10.2f %12ld\n", held, framesPerSecond,
                    cpu * 100, framesPerSecond > 0 ? cpu * 1e6 / framesPerSecond : 0.0,
                    double(relay.rssKb() - baseKb) / std::max(1, held), percentile(all.latenciesMs, 0.5),
                    percentile(all.latenciesMs, 0.99), all.late);
        std::fflush(stdout);
    }
    return 0;
}
