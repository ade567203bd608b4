/*
 * Runs a private pulseaudio server for tests and records what it plays. The constructor makes a
 * temporary folder, spawns the server with a null sink and a unix socket inside it, and polls the
 * socket until it answers. spawn gives each child an environment pointing at that folder and
 * socket. startRecording spawns parec on the sink's monitor, writing raw floats to a file;
 * stopRecording interrupts it and reads the file back. The destructor ends both processes and
 * removes the folder, and each failure leaves a reason in m_problem.
 */
#include "PulseServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tellaby::test {

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The server counts as ready once its socket accepts a connection; the path is cut to fit
// sun_path, and the zeroed address keeps it null-terminated.
bool answers(const std::string& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Ends Process: SIGINT (parec writes what it has), then SIGKILL if it lingers.
void end(pid_t process, int signal)
{
    // A pid of zero or below means no process, so ending a server or recorder that never started,
    // or was already ended and reset to -1, does nothing.
    if (process <= 0)
        return;
    kill(process, signal);
    // Polls up to 300 times at 10 ms, about 3 s, reaping the process, before killing it outright.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(process, nullptr, WNOHANG) == process)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

} // namespace

PulseServer::PulseServer()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tellaby-pulse.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        m_problem = std::string("cannot make a folder for the server: ") + std::strerror(errno);
        return;
    }
    m_folder = pattern;
    std::filesystem::create_directories(m_folder + "/run");
    std::filesystem::create_directories(m_folder + "/home");
    std::filesystem::permissions(m_folder + "/run", std::filesystem::perms::owner_all);
    m_socket = m_folder + "/native";
    // No configuration but these modules (-n); as root it needs --system=no to stay a user's
    // server; anonymous clients, so that no cookie is needed. The sink does not rewind: a
    // rewind would mix the start of a new stream into what the monitor has already passed on.
    // Real time and high priority where the system allows, as a desktop's sound server runs.
    m_server =
        spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=no",
               "--use-pid-file=no", "--log-target=stderr", "--realtime=yes", "--high-priority=yes",
               "--load=module-null-sink sink_name=t rate=48000 norewinds=1",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket},
              m_folder + "/server.log");
    // spawn has already put the reason in m_problem.
    if (m_server <= 0)
        return;
    // 500 polls of 20 ms give the server about 10 s to answer; if it exits meanwhile, its log is
    // kept as the reason.
    for (int i = 0; i < 500; ++i) {
        if (answers(m_socket))
            return;
        if (waitpid(m_server, nullptr, WNOHANG) == m_server) {
            m_server = -1;
            m_problem = "pulseaudio ended at once: " + readAll(m_folder + "/server.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end(m_server, SIGTERM);
    m_server = -1;
    m_problem = "pulseaudio did not answer within 10 s: " + readAll(m_folder + "/server.log");
}

PulseServer::~PulseServer()
{
    end(m_recorder, SIGINT);
    end(m_server, SIGTERM);
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

pid_t PulseServer::spawn(const std::vector<std::string>& args, const std::string& output)
{
    // Children get only this environment, so they find the test server and folders rather than the
    // user's; stdin is /dev/null, stdout goes to Output and stderr to Output plus ".err".
    std::vector<std::string> environment = {
        "XDG_RUNTIME_DIR=" + m_folder + "/run", "HOME=" + m_folder + "/home",
        "PULSE_SERVER=unix:" + m_socket, "PATH=/usr/local/bin:/usr/bin:/bin"};
    std::vector<char*> argv;
    // posix_spawnp takes non-const pointers; the strings in args and environment stay alive until
    // it returns.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number rather than setting errno.
    if (error != 0) {
        m_problem = args[0] + " cannot be started: " + std::strerror(error);
        return -1;
    }
    return pid;
}

void PulseServer::useInThisProcess() const
{
    setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
    setenv("HOME", (m_folder + "/home").c_str(), 1);
}

bool PulseServer::startRecording(int rate)
{
    // parec's raw samples go to its stdout, which spawn sends to this file.
    m_recording = m_folder + "/recording.raw";
    m_recorder = spawn({"parec", "--device=t.monitor", "--raw", "--format=float32le",
                        "--rate=" + std::to_string(rate), "--channels=1", "--latency-msec=100"},
                       m_recording);
    if (m_recorder <= 0)
        return false;
    // The null sink plays silence while nothing else plays: recording has begun once a
    // tenth of a second of it has come.
    const auto wanted = static_cast<std::uintmax_t>(rate / 10) * sizeof(float);
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        // On failure file_size returns the largest uintmax_t, which would pass the size test, so
        // the error code must also be clear.
        if (std::filesystem::file_size(m_recording, ec) >= wanted && !ec)
            return true;
        if (waitpid(m_recorder, nullptr, WNOHANG) == m_recorder) {
            m_recorder = -1;
            m_problem = "parec ended at once: " + readAll(m_recording + ".err");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_problem = "parec recorded nothing within 5 s: " + readAll(m_recording + ".err");
    return false;
}

std::vector<float> PulseServer::stopRecording()
{
    // SIGINT lets parec write what it has, and the file is read only after end has reaped it.
    end(m_recorder, SIGINT);
    m_recorder = -1;
    const std::string bytes = readAll(m_recording);
    // A trailing partial sample is dropped by the division.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace tellaby::test
