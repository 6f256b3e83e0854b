// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/pulseplayback.h"

#include <algorithm>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>
#include <vector>

namespace {

// How long past the sound's own length a play may take before it is given up: a server that
// stops consuming must not keep the program frozen.
constexpr pa_usec_t grace = 5 * PA_USEC_PER_SEC;

// Frames decoded per pa_stream_write.
constexpr std::size_t chunkFrames = 4096;

// One play: a main loop of its own, iterated in this thread (the simple API would start a
// thread for it and could not switch off autospawning), a context and a playback stream. It plays
// at most the first `longest` of the sound.
class Playback {
public:
    Playback(SoundSource& source, std::chrono::microseconds longest);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    PlayResult run();

private:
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
    PlayResult result() const;

    SoundSource& source;
    std::int64_t framesLeft; // of those to be played, not yet written
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* deadline = nullptr;
    std::vector<float> buffer;
    bool done = false;
    bool contextReady = false;
    bool streamReady = false;
};

Playback::Playback(SoundSource& source, std::chrono::microseconds longest)
    : source(source),
      framesLeft(std::min(source.frames(), longest.count() * source.sampleRate() /
                                               static_cast<std::int64_t>(PA_USEC_PER_SEC))) {}

Playback::~Playback() {
    // Callbacks off first: tearing down reports state changes into this half-destroyed object.
    if (stream != nullptr) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    if (deadline != nullptr)
        pa_mainloop_get_api(loop)->time_free(deadline);
    if (context != nullptr) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    if (loop != nullptr)
        pa_mainloop_free(loop);
}

PlayResult Playback::run() {
    loop = pa_mainloop_new();
    if (loop == nullptr)
        return PlayResult::NoServer;
    context = pa_context_new(pa_mainloop_get_api(loop), "Tolvane");
    if (context == nullptr)
        return PlayResult::NoServer;
    pa_context_set_state_callback(context, onContextState, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return result();
    const auto length = static_cast<pa_usec_t>(static_cast<double>(framesLeft) * PA_USEC_PER_SEC /
                                               source.sampleRate());
    deadline = pa_context_rttime_new(context, pa_rtclock_now() + length + grace, onDeadline, this);
    while (!done && pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
    }
    return result();
}

PlayResult Playback::result() const {
    // A stream the server took has reached its output, even if the server went away later.
    if (streamReady)
        return PlayResult::Reached;
    if (contextReady)
        return PlayResult::Refused;
    const int error = pa_context_errno(context);
    return error == PA_ERR_ACCESS || error == PA_ERR_AUTHKEY ? PlayResult::Refused
                                                             : PlayResult::NoServer;
}

void Playback::onContextState(pa_context* context, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        playback.contextReady = true;
        playback.startStream();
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
        playback.streamReady = true;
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
    static_cast<Playback*>(self)->finish();
}

void Playback::onDeadline(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    static_cast<Playback*>(self)->finish();
}

} // namespace

PlayResult playThroughPulse(SoundSource& source, std::chrono::microseconds longest) {
    return Playback(source, longest).run();
}
