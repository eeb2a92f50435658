// Network stand-in: answers and a record of the questions, nothing else.
#include "orvNetwork/network.h"

namespace orvnet {
namespace {

// Holds the prepared answers and the questions asked so far in one shared state, which the query
// functions read and append to and ResetState replaces as a whole.
struct NetworkState {
    Answers answers;
    std::vector<std::string> checked;
    std::vector<Download> downloads;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation. The
// references handed out by CheckedVersions and Downloads point into it and see later calls.
NetworkState& State() {
    static NetworkState state;
    return state;
}

}  // namespace

void SetAnswers(const Answers& answers) {
    State().answers = answers;
}
const std::vector<std::string>& CheckedVersions() {
    return State().checked;
}
const std::vector<Download>& Downloads() {
    return State().downloads;
}
void ResetState() {
    State() = NetworkState{};
}

}  // namespace orvnet

bool is_update_available(const std::string& localVersion) {
    orvnet::State().checked.push_back(localVersion);
    return orvnet::State().answers.updateAvailable;
}

std::string get_remote_version() {
    return orvnet::State().answers.remoteVersion;
}

std::string get_update_description() {
    return orvnet::State().answers.description;
}

bool download_update(const std::string& url, const std::string& target) {
    orvnet::State().downloads.push_back({url, target});
    return orvnet::State().answers.downloadSucceeds;
}
