#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tellaby::test {

// A PulseAudio server of the test's own, with one sink, a null sink named "t" whose monitor
// can be recorded. It runs in a temporary runtime folder and home, so that nothing of the
// user's sound is touched, and works as root (as CI runs) with no display, D-Bus or input.
class PulseServer {
public:
    // Starts the server and waits (a few seconds at most) until it answers.
    PulseServer();
    // Stops the server and any recording, and removes its folder.
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool isRunning() const { return m_server > 0; }
    // Why it could not be started.
    const std::string& problem() const { return m_problem; }

    // Points the sound libraries of this process at the server (PULSE_SERVER, and the
    // runtime folder and home that the ALSA plug-in reads). Before any sound is opened.
    void useInThisProcess() const;

    // Records the sink's monitor, one channel of floats at Rate, until stopRecording;
    // returns once the recording has begun. False, with problem(), when it does not.
    bool startRecording(int rate);
    std::vector<float> stopRecording();

private:
    pid_t spawn(const std::vector<std::string>& args, const std::string& output);

    std::string m_folder;
    std::string m_socket;
    std::string m_recording;
    pid_t m_server = -1;
    pid_t m_recorder = -1;
    std::string m_problem;
};

} // namespace tellaby::test
