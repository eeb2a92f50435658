// Stand-in for the engine's network library: the update check and the update download.
// Nothing goes over the network; the answers are what SetAnswers last set (by default:
// no update, empty texts, a failing download), and every question is recorded.
#pragma once

#include <string>
#include <vector>

namespace orvnet {

// What the next questions are answered with.
struct Answers {
    bool updateAvailable = false;
    std::string remoteVersion;
    std::string description;
    bool downloadSucceeds = false;
};

// One download that was asked for.
struct Download {
    std::string url;
    std::string target;
};

// Replaces the answers.
void SetAnswers(const Answers& answers);
// The local versions is_update_available was asked about, in call order.
const std::vector<std::string>& CheckedVersions();
// The downloads download_update was asked for, in call order.
const std::vector<Download>& Downloads();
// Back to the default answers with nothing recorded.
void ResetState();

}  // namespace orvnet

// Whether a version newer than localVersion is published (the set answer; recorded).
bool is_update_available(const std::string& localVersion);
// The published version's name (the set answer).
std::string get_remote_version();
// The published version's description (the set answer).
std::string get_update_description();
// Whether the file at url was saved as target (the set answer; recorded, nothing is written).
bool download_update(const std::string& url, const std::string& target);
