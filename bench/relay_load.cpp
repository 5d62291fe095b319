// Load on the relay: starts build/zapra-relay, then opens rooms in steps on loopback, each with two
// seats sending at the duel's rate (by default one frame per game frame, 60 a second: the frame's frontier,
// a world hash four times a second, an input now and then) and its spectators. At each step it
// measures, over a window, the relay's share of one core, its memory per room and the time from
// a seat's send to the other seat's (and spectators') receipt, at p50 and p99.
//   zapra_relay_load [--rooms 250,500,1000,2000] [--spectators 1] [--seconds 5] [--rate 60] [--relay PATH]
// --rate: frames a second per seat, for a game that gathers several game frames into one.
#include "game/net/RelayFrame.h"

#include <algorithm>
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
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

namespace {

// Sender and receiver both live in this process, so their readings of the steady clock can be
// subtracted directly.
int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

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
    void start(int port, const std::string& address, const RelayFrame& first, std::function<void(const std::string&)> welcomed) {
        onWelcome = std::move(welcomed);
        uint8_t bytes[16];
        firstFrame.assign(bytes, bytes + encodeRelayFrame(first, bytes, sizeof bytes));
        const boost::asio::ip::tcp::endpoint relay(boost::asio::ip::make_address("127.0.0.1"), uint16_t(port));
        // Each handler holds a shared_ptr to the client, so it lives as long as an operation is
        // pending.
        beast::get_lowest_layer(ws).async_connect(relay, [self = shared_from_this(), address](beast::error_code e) {
            if (e) return self->fail("connect", e);
            // Without no_delay the kernel could hold small frames back to merge them, and that
            // wait would show up as latency.
            beast::get_lowest_layer(self->ws).socket().set_option(boost::asio::ip::tcp::no_delay(true), e);
            // The relay is started with --proxy-header naming this same header, so every room can
            // present an address of its own although all connections come from loopback.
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

    // One game frame's messages: the frontier, with a hash every 15th frame and an input every 40th.
    void sendFrame(long frameNumber) {
        // Spectators stay unseated, and a seat sends nothing until its Welcome has arrived.
        if (!seated) return;
        // The largest case is a frame number divisible by both 15 and 40, such as 120: 15 + 15 +
        // 11 = 41 bytes, which fits in 48. A longer or additional message needs this sum checked
        // again.
        uint8_t payload[48] = {};
        size_t size = 0;
        // Appends a message of two header bytes, a zero and the length, and skips over a body left
        // as zeros. Only the sizes matter to the load.
        const auto message = [&](size_t length) {
            payload[size] = 0;
            payload[size + 1] = uint8_t(length);
            size += 2 + length;
        };
        message(5 + 8); // frontier (5 bytes), with the send time in the bench's copy
        const int64_t sent = nowNs();
        // Offset 7 is the two header bytes plus the five of the frontier. take() reads the time
        // back from the same offset, so the frontier must stay the first message and the two
        // places must change together. Byte order doesn't matter, as the same process writes and
        // reads it.
        std::memcpy(payload + 7, &sent, sizeof sent);
        if (frameNumber % 15 == 0) message(13);
        if (frameNumber % 40 == 0) message(9);
        uint8_t frame[64];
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
        // The buffer points into the front element, so that element is popped only after the write
        // completes. Adding to the back of a deque leaves its other elements where they are.
        ws.async_write(boost::asio::buffer(outbox.front()), [self = shared_from_this()](beast::error_code e, size_t) {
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

// The relay as a child process, its port read from its first line.
struct RelayChild {
    pid_t pid = -1;
    int port = 0;

    // Returns false when the pipe, the fork, the exec or the reading of the port fails. It blocks
    // until the relay prints its first line or closes its output.
    bool start(const std::string& path) {
        int out[2];
        if (pipe(out) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            // Port 0 lets the kernel pick a free port, which is why the port has to be read from
            // the output.
            execl(path.c_str(), path.c_str(), "--listen", "127.0.0.1:0", "--max-rooms", "100000", "--max-connections",
                  "100000", "--proxy-header", "X-Load-Address", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent, and the closing pipe makes the parent's fgets return null.
            _exit(127);
        }
        // While the parent held its own copy of the write end, a child that died early would never
        // produce end of file and fgets would hang.
        close(out[1]);
        char line[256] = {};
        FILE* stream = fdopen(out[0], "r");
        if (!stream || !std::fgets(line, sizeof line, stream)) return false;
        const char* colon = std::strrchr(line, ':');
        port = colon ? std::atoi(colon + 1) : 0;
        return port > 0;
    }
    ~RelayChild() {
        if (pid <= 0) return;
        // SIGTERM asks the relay to stop, and waitpid then blocks until it has, leaving no zombie.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Seconds of CPU the relay used so far (user and system).
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name, in parentheses, may itself contain spaces or brackets, so parsing
        // starts after the last one. The first field read is then number 3, and 14 and 15 are the
        // user and system times in clock ticks.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stod(field);
        return ticks / double(sysconf(_SC_CLK_TCK));
    }
    // Resident memory in KB.
    long rssKb() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        long value = 0;
        while (status >> key)
            if (key == "VmRSS:" && status >> value) return value;
        return 0;
    }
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

// Runs the loop until `done` or the time is up.
void runFor(boost::asio::io_context& io, double seconds, const std::function<bool()>& done = nullptr) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end && !(done && done())) {
        // An io_context that ran out of work stays stopped until restarted, and run_one_until
        // would then return at once. Running one handler at a time lets `done` be checked after
        // each.
        io.restart();
        io.run_one_until(end);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> steps = {250, 500, 1000, 2000};
    int spectators = 1;
    double seconds = 5;
    std::string relayPath = "build/zapra-relay";
    int rate = 60;
    // Options come in pairs: an unknown name is skipped along with its value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--rooms") steps = parseList(argv[i + 1]);
        else if (name == "--spectators") spectators = std::atoi(argv[i + 1]);
        else if (name == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (name == "--relay") relayPath = argv[i + 1];
        else if (name == "--rate") rate = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
    }
    // Each client needs a socket: 2000 rooms with one spectator make 6000. The limit is raised
    // before the fork so that the relay inherits it.
    rlimit files;
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    RelayChild relay;
    if (!relay.start(relayPath)) {
        std::fprintf(stderr, "relay_load: cannot start %s\n", relayPath.c_str());
        return 1;
    }
    // All handlers run on this thread, inside runFor, so the clients, the window and the counters
    // need no locks.
    boost::asio::io_context io(1);
    Window window;
    std::vector<std::shared_ptr<LoadClient>> seats, watchers;
    long frameNumber = 0;
    boost::asio::steady_timer ticker(io);
    std::function<void()> tick = [&] {
        ++frameNumber;
        for (auto& seat : seats)
            seat->sendFrame(frameNumber);
        if (window.open) window.frames += long(seats.size());
        // The next tick is counted from the planned time, not from now, so a late tick doesn't
        // shift the ones after it and missed ticks are caught up. At 60 a second the step is 16666
        // microseconds.
        ticker.expires_at(ticker.expiry() + std::chrono::microseconds(1000000 / rate));
        ticker.async_wait([&](beast::error_code e) { if (!e) tick(); });
    };
    ticker.expires_after(std::chrono::milliseconds(16));
    ticker.async_wait([&](beast::error_code e) { if (!e) tick(); });

    const long baseKb = relay.rssKb();
    std::printf("relay load: 2 seats at %d frames/s each, %d spectator(s) per room, %.0f s windows\n", rate, spectators, seconds);
    std::printf("%8s %12s %10s %12s %10s %10s %12s\n", "rooms", "frames/s in", "relay cpu", "KB per room",
                "p50 ms", "p99 ms", "frames late");
    int rooms = 0, welcomed = 0;
    for (int target : steps) {
        // Rooms stay open from step to step and only the difference is added, so the steps should
        // ascend: after 500, a step of 250 would open nothing and measure 500 again.
        for (; rooms < target; ++rooms) {
            // Spreads the room number over the last three parts of the address: room 300 ends in 1
            // and 44. A room's seats and spectators share it.
            const std::string address = "10." + std::to_string(rooms / 65536) + "." + std::to_string(rooms / 256 % 256) +
                                        "." + std::to_string(rooms % 256);
            auto host = std::make_shared<LoadClient>(io, window);
            seats.push_back(host);
            // The guest and spectators can start only once the host's Welcome has brought the
            // code. The address is captured by value because the loop variable is gone by then.
            host->start(relay.port, address, RelayFrame::host(), [&, address](const std::string& code) {
                auto guest = std::make_shared<LoadClient>(io, window);
                seats.push_back(guest);
                guest->start(relay.port, address, RelayFrame::join(code.c_str()), [&welcomed](const std::string&) { ++welcomed; });
                for (int s = 0; s < spectators; ++s) {
                    auto watcher = std::make_shared<LoadClient>(io, window);
                    watchers.push_back(watcher);
                    watcher->start(relay.port, address, RelayFrame::watch(code.c_str()), nullptr);
                }
            });
        }
        // Only guests raise welcomed, so it counts rooms with both seats taken. After 120 seconds
        // the step goes ahead with the rooms it has. Spectators aren't counted, and the pause that
        // follows gives them time to arrive too.
        runFor(io, 120, [&] { return welcomed >= target; });
        runFor(io, 2); // settle
        window = Window();
        // Reserves ahead so that the vector seldom has to grow while latencies are being taken. At
        // 60 frames a second two seats send 120 a second per room, each received by the other seat
        // and every spectator, so 150 leaves a quarter spare.
        window.latenciesMs.reserve(size_t(target) * 150 * size_t(seconds) * size_t(1 + spectators));
        window.open = true;
        const double cpuBefore = relay.cpuSeconds();
        const auto start = Clock::now();
        const long framesAtStart = frameNumber;
        runFor(io, seconds);
        window.open = false;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = (relay.cpuSeconds() - cpuBefore) / elapsed;
        const long expectedFrames = long(elapsed * rate) * long(seats.size());
        // Counts the frames this program itself failed to send in time: with 500 seats, 294 ticks
        // where 300 were due give 3000. A large number means the latencies also reflect the bench
        // falling behind. Catching up can run more ticks than expected, hence the floor at 0.
        const long late = std::max(0L, expectedFrames - (frameNumber - framesAtStart) * long(seats.size()));
        std::printf("%8d %12.0f %9.0f%% %12.1f %10.2f %10.2f %12ld\n", welcomed, double(window.frames) / elapsed,
                    cpu * 100, double(relay.rssKb() - baseKb) / std::max(1, welcomed),
                    percentile(window.latenciesMs, 0.5), percentile(window.latenciesMs, 0.99), late);
        std::fflush(stdout);
    }
    return 0;
}
