// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/pulseplayback.h"

#include <algorithm>
#include <chrono>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>
#include <thread>
#include <vector>

namespace {

// How long past the sound's own length a play may take before it is given up: a server that
// stops consuming must not keep the program frozen.
constexpr pa_usec_t grace = 5 * PA_USEC_PER_SEC;

// How long a server may take to answer a connection. A running one answers within
// milliseconds; one that has hung would otherwise hold the frozen program for the whole play.
constexpr pa_usec_t answerTimeout = 3 * PA_USEC_PER_SEC;

// How long to wait before connecting again to a server that went away.
constexpr pa_usec_t reconnectPause = 200 * PA_USEC_PER_MSEC;

// Frames decoded per pa_stream_write.
constexpr std::size_t chunkFrames = 4096;

// How one connection to the server ended.
enum class Ending {
    // The play is over: its sound played out, or its time up.
    Over,
    // The server went away after it had answered: stopped, crashed or restarting.
    ConnectionLost,
    // No server answered: none is running, or its socket is not there.
    NoServer,
    // The server would not take the program or the stream.
    Refused,
    // A server took the connection but did not answer it within answerTimeout.
    NoAnswer,
};

// One play: a main loop of its own, iterated in this thread (the simple API would start a
// thread for it and could not switch off autospawning), and a context with a playback stream
// for each connection to the server. It plays at most the first `longest` of the sound.
class Playback {
public:
    Playback(SoundSource& source, std::chrono::microseconds longest);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    PlayResult run();

private:
    Ending connectAndPlay();
    void disconnect();
    Ending ending() const;
    PlayResult resultOf(Ending last) const;

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);
    static void onDeadline(pa_mainloop_api* api, pa_time_event* event, const timeval* when,
                           void* self);

    void startStream();
    void write(std::size_t bytes);
    void drain();
    void finish() { done = true; }

    SoundSource& source;
    std::int64_t framesLeft; // of those to be played, not yet written
    bool written = false;    // the whole sound handed to a server
    bool reached = false;    // a server took a stream of it
    pa_usec_t playDeadline = 0;
    pa_mainloop* loop = nullptr;
    std::vector<float> buffer;
    // Those of the connection at hand.
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* deadline = nullptr;
    bool done = false;
    bool contextReady = false;
    bool over = false;
    bool timedOut = false;
};

Playback::Playback(SoundSource& source, std::chrono::microseconds longest)
    : source(source),
      framesLeft(std::min(source.frames(), longest.count() * source.sampleRate() /
                                               static_cast<std::int64_t>(PA_USEC_PER_SEC))) {}

Playback::~Playback() {
    disconnect();
    if (loop != nullptr)
        pa_mainloop_free(loop);
}

PlayResult Playback::run() {
    loop = pa_mainloop_new();
    if (loop == nullptr)
        return PlayResult::NoServer;
    const auto length = static_cast<pa_usec_t>(static_cast<double>(framesLeft) * PA_USEC_PER_SEC /
                                               source.sampleRate());
    playDeadline = pa_rtclock_now() + length + grace;
    for (bool connectionWent = false;;) {
        const Ending last = connectAndPlay();
        disconnect();
        // A server that went while it played may be restarting: it is tried again for as long
        // as the play's own time lasts, and the sound goes on from where it was.
        connectionWent = connectionWent || last == Ending::ConnectionLost;
        const bool tryAgain = connectionWent && last != Ending::Over &&
                              pa_rtclock_now() + reconnectPause < playDeadline;
        if (!tryAgain)
            return resultOf(last);
        std::this_thread::sleep_for(std::chrono::microseconds(reconnectPause));
    }
}

Ending Playback::connectAndPlay() {
    done = contextReady = over = timedOut = false;
    context = pa_context_new(pa_mainloop_get_api(loop), "Tolvane");
    if (context == nullptr)
        return Ending::NoServer;
    pa_context_set_state_callback(context, onContextState, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return ending();
    deadline = pa_context_rttime_new(
        context, std::min(pa_rtclock_now() + answerTimeout, playDeadline), onDeadline, this);
    while (!done && pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
    }
    return ending();
}

void Playback::disconnect() {
    // Callbacks off first: tearing down reports state changes into this object.
    if (stream != nullptr) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }
    if (deadline != nullptr) {
        pa_mainloop_get_api(loop)->time_free(deadline);
        deadline = nullptr;
    }
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
}

Ending Playback::ending() const {
    if (over)
        return Ending::Over;
    if (timedOut)
        return contextReady ? Ending::Over : Ending::NoAnswer;
    if (!contextReady) {
        const int error = pa_context_errno(context);
        return error == PA_ERR_ACCESS || error == PA_ERR_AUTHKEY ? Ending::Refused
                                                                 : Ending::NoServer;
    }
    const pa_context_state_t state = pa_context_get_state(context);
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED
               ? Ending::ConnectionLost
               : Ending::Over; // the stream ended on a server still there
}

PlayResult Playback::resultOf(Ending last) const {
    // A stream a server took has reached its output, even if the server went away later.
    if (reached)
        return PlayResult::Reached;
    switch (last) {
    case Ending::Over:
    case Ending::Refused:
        return PlayResult::Refused;
    case Ending::NoAnswer:
        return PlayResult::NoAnswer;
    case Ending::ConnectionLost:
    case Ending::NoServer:
        break;
    }
    return PlayResult::NoServer;
}

void Playback::onContextState(pa_context* context, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        playback.contextReady = true;
        pa_context_rttime_restart(context, playback.deadline, playback.playDeadline);
        if (playback.written) {
            // Back after the sound was all handed to the server that went: nothing to play on.
            playback.over = true;
            playback.finish();
        } else {
            playback.startStream();
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        playback.finish();
        break;
    default:
        break;
    }
}

void Playback::startStream() {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE,
                                static_cast<std::uint32_t>(source.sampleRate()),
                                static_cast<std::uint8_t>(source.channels())};
    pa_channel_map map;
    pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_WAVEEX);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    stream = pa_stream_new_with_proplist(context, "Alarm", &format, &map, properties);
    pa_proplist_free(properties);
    if (stream == nullptr) {
        finish();
        return;
    }
    pa_stream_set_state_callback(stream, onStreamState, this);
    pa_stream_set_write_callback(stream, onWritable, this);
    if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) <
        0)
        finish();
}

void Playback::onStreamState(pa_stream* stream, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        playback.reached = true;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        playback.finish();
        break;
    default:
        break;
    }
}

void Playback::onWritable(pa_stream*, std::size_t bytes, void* self) {
    static_cast<Playback*>(self)->write(bytes);
}

void Playback::write(std::size_t bytes) {
    const auto channels = static_cast<std::size_t>(source.channels());
    const std::size_t frameBytes = sizeof(float) * channels;
    for (std::size_t wanted = bytes / frameBytes; wanted > 0;) {
        const auto frames = std::min({wanted, chunkFrames, static_cast<std::size_t>(framesLeft)});
        buffer.resize(frames * channels);
        const std::size_t got = frames > 0 ? source.read(buffer) : 0;
        if (got == 0) {
            written = true;
            drain();
            return;
        }
        if (pa_stream_write(stream, buffer.data(), got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) <
            0) {
            finish();
            return;
        }
        wanted -= got;
        framesLeft -= static_cast<std::int64_t>(got);
    }
}

void Playback::drain() {
    // Asked once: the drain also starts a sound shorter than the server's prebuffer.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_operation* operation = pa_stream_drain(stream, onDrained, this);
    if (operation == nullptr) {
        finish();
        return;
    }
    pa_operation_unref(operation);
}

void Playback::onDrained(pa_stream*, int, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    playback.over = true;
    playback.finish();
}

void Playback::onDeadline(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    playback.timedOut = true;
    playback.finish();
}

} // namespace

PlayResult playThroughPulse(SoundSource& source, std::chrono::microseconds longest) {
    return Playback(source, longest).run();
}
