/*
 * Each step first brings the level bookkeeping up to date and then, if the level takes input,
 * picks one thing for the finger to do. The level view found by the bookkeeping is shared by the
 * other methods and is dropped only when its level is no longer alive. Each way through the
 * planning leaves a sentence in goal_, which ends the text of Describe.
 */
#include "autoplay/bot.h"

#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>

namespace rillwright::autoplay {

namespace {

// Frames between two searches for a level while none is in play.
constexpr int kSearchEveryFrames = 10;

std::string Format(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

}  // namespace

void Bot::Say(const std::string& line) const {
    if (report_) report_(line);
}

// The bookkeeping runs even when the finger must stay up; otherwise the end of a level, which also
// blocks play, would not be counted.
void Bot::Step() {
    FollowLevel();
    if (!view_ || !view_->alive() || view_->ending() || !view_->inputEnabled()) {
        finger_.Lift();
        return;
    }
    Play();
}

void Bot::FollowLevel() {
    if (view_ && !view_->alive()) view_.reset();
    if (!view_) {
        // The count is tested before it is raised, so searches fall on frames 0, 10, 20 and so on.
        // It is back at 0 after a find, so the search for the next level starts in the same frame
        // that drops the old view.
        if (frames_without_level_++ % kSearchEveryFrames != 0) return;
        view_ = LevelView::Find();
        if (!view_) return;
        frames_without_level_ = 0;
        ++levels_started_;
        end_seen_ = false;
        // Parts that already stand when the level is found count as seen and are not reported.
        parts_seen_ = view_->BuiltParts().size();
        Say("level " + std::to_string(view_->level()) + " started: " + view_->sceneName());
    }
    const std::vector<std::string> parts = view_->BuiltParts();
    // Takes new parts to be appended at the end of the list. With 2 seen and 4 present, parts[2]
    // and parts[3] are reported.
    for (; parts_seen_ < parts.size(); ++parts_seen_)
        Say("level " + std::to_string(view_->level()) + " part built: " + parts[parts_seen_]);
    // ending() can hold for many frames; the flag makes the level count once.
    if (view_->ending() && !end_seen_) {
        end_seen_ = true;
        ++levels_ended_;
        goal_ = "watching the level's end";
        Say("level " + std::to_string(view_->level()) + " ended");
    }
}

bool Bot::Reach(const glm::vec3& from, const glm::vec3& target, float reach) {
    if (GroundDistance(from, target) <= reach) {
        finger_.Lift();
        return true;
    }
    // The finger uses only the direction of this offset, so its length does not matter.
    finger_.Steer(glm::vec2(target.x - from.x, target.z - from.z));
    return false;
}

void Bot::Play() {
    const std::optional<WorkerView> worker = view_->Worker();
    if (!worker) {
        finger_.Lift();
        goal_ = "waiting for the worker";
        return;
    }
    if (worker->activity == WorkerActivity::Gathering ||
        worker->activity == WorkerActivity::Building) {
        finger_.Lift();
        goal_ = std::string("waiting while the worker is ") + ToString(worker->activity);
        return;
    }
    // Pickups hold the bot back only while the finger is up; a walk already begun goes on. That is
    // also why no lift is needed here.
    if (!finger_.isDown() && view_->PickupsInFlight() > 0) {
        goal_ = "waiting for pickups in flight";
        return;
    }
    const std::optional<ZoneView> zone = view_->OpenZone();
    if (!zone) {
        finger_.Lift();
        goal_ = "waiting for a zone to open";
        return;
    }
    for (const BillLine& line : zone->bill) {
        // Equal amounts count as covered: with 5 remaining, a stock of 5 moves on to the next
        // type, while 4 sends the worker gathering.
        if (line.remaining <= view_->Stock(line.type)) continue;
        const SpawnerView* best = nullptr;
        float best_distance = std::numeric_limits<float>::max();
        // best points into this local vector, so the vector must stay unchanged until the last use
        // of best below.
        const std::vector<SpawnerView> spawners = view_->Spawners();
        // The second pass runs only when the first found nothing, so a standing node at distance 9
        // wins over a worked-out one at 2.
        for (bool standing_only : {true, false}) {
            for (const SpawnerView& spawner : spawners) {
                if (spawner.type != line.type || (standing_only && !spawner.standing)) continue;
                const float distance = GroundDistance(worker->position, spawner.position);
                if (distance < best_distance) {
                    best = &spawner;
                    best_distance = distance;
                }
            }
            if (best != nullptr) break;
        }
        if (best == nullptr) {
            finger_.Lift();
            goal_ = "no spawner of " + ResourceTypeName(line.type) + " for " + zone->name;
            return;
        }
        goal_ = "gathering " + ResourceTypeName(line.type) + " at " + Format(best->position) +
                " for " + zone->name + (best->standing ? "" : " (waiting for the node to grow)");
        Reach(worker->position, best->position, kNodeReach);
        return;
    }
    // Reached when no line of the bill is short, which includes an empty bill.
    goal_ = "paying " + zone->name + " at " + Format(zone->centre);
    Reach(worker->position, zone->centre, kZoneReach);
}

std::string Bot::Describe() const {
    std::string text = "levels started " + std::to_string(levels_started_) + ", ended " +
                       std::to_string(levels_ended_);
    // Without a level the last goal is still given, as it tells what the bot was doing.
    if (!view_ || !view_->alive()) return text + "; no level in play; " + goal_;
    text += "; level " + std::to_string(view_->level()) + " (" + view_->sceneName() + ")";
    if (const auto worker = view_->Worker())
        text += ", worker at " + Format(worker->position) + " " + ToString(worker->activity);
    text += ", stock";
    for (ResourceType type : {ResourceType::Wood, ResourceType::Silver, ResourceType::Gold})
        text += " " + ResourceTypeName(type) + " " + std::to_string(view_->Stock(type));
    text += ", built parts " + std::to_string(view_->BuiltParts().size());
    if (const auto zone = view_->OpenZone()) {
        text += ", open zone " + zone->name + " needs";
        for (const BillLine& line : zone->bill)
            text += " " + ResourceTypeName(line.type) + " " + std::to_string(line.remaining);
    } else {
        text += ", no open zone";
    }
    text += std::string(", pipe ") + (view_->PipeOpen() ? "open" : "closed");
    text += std::string(", input ") + (view_->inputEnabled() ? "on" : "off");
    return text + "; " + goal_;
}

}  // namespace rillwright::autoplay
