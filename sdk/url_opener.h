#pragma once
// Opening a URL or store link. Only links whose scheme is allowed (http, https, mailto, market,
// itms-apps) are opened; anything else is refused with an error line. The default opener only
// records (headless runs and tests); the desktop build installs the system opener, which hands
// the link to "xdg-open" as one argument of an argument vector, never through a shell.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class SystemUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;
};

class Url {
public:
    // True when the link's scheme is one the application may open.
    static bool IsAllowed(std::string_view url);
    // Opens an allowed link through the installed opener; returns false when refused.
    static bool Open(const std::string& url);
    static void SetOpener(std::shared_ptr<UrlOpener> opener);
    // The installed opener when it is the recording one (tests), else none.
    static RecordingUrlOpener* Recorder();
    static void Reset();
};

}  // namespace sdk
