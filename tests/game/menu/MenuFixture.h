#pragma once

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/ExitDialogMode.h"
#include "game/screens/welcome/LeadboardMode.h"
#include "game/screens/welcome/MenuMainMode.h"
#include "game/screens/welcome/StoreMode.h"
#include "platform/Audio.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Services.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingBrowser.h"
#include "tests/support/TempDirectory.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

// The real audio, with a note of what the game asked of it.
class WatchedAudio final : public platform::Audio {
public:
    explicit WatchedAudio(platform::Audio* real) : real_(real) {}
    bool load(const std::string& name, const std::string& path, bool isMusic) override {
        return real_->load(name, path, isMusic);
    }
    void playEffect(const std::string& name) override {
        calls.push_back("effect " + name);
        real_->playEffect(name);
    }
    void playMusic(const std::string& name, int loops) override {
        calls.push_back("music " + name + " " + std::to_string(loops));
        real_->playMusic(name, loops);
    }
    void stopAll() override {
        calls.push_back("stop");
        real_->stopAll();
    }
    std::vector<std::string> calls;

private:
    platform::Audio* real_;
};

// Thursday 18 June 2026, noon: week 25, with Monday the 15th earlier in the same week.
inline std::int64_t thursdayNoon() {
    return platform::fromLocalTime(2026, 5, 18, 12, 0, 0);
}

// A finished run on a local calendar day; totals and balances follow the order of writing.
struct Run {
    int year;
    int month;
    int day;
    int score;
};

// One launch of the game, brought to the main menu, on a storage directory that outlives it.
class MenuLaunch {
public:
    explicit MenuLaunch(const std::filesystem::path& dataDir, support::GameHarness::Config config = {}) {
        config.dataDir = dataDir;
        if (!config.startTimeMs) {
            config.startTimeMs = thursdayNoon();
        }
        harness = std::make_unique<support::GameHarness>(config);
        harness->bootToMenu();
        audio = std::make_unique<WatchedAudio>(platform::services().audio);
        platform::services().audio = audio.get();
        platform::services().browser = &browser;
    }
    ~MenuLaunch() {
        // The session puts every service back itself; only the harness must go before the directory.
        harness.reset();
    }

    [[nodiscard]] game::Welcome& welcome() const { return *harness->session().game()->screenWelcome(); }
    [[nodiscard]] game::Game& game() const { return *harness->session().game(); }

    // Runs frames until every post has been answered, so the server sees them in the order they were sent.
    void settle() {
        for (int i = 0;
             i < 200 && platform::services().http != nullptr && platform::services().http->inFlight() > 0;
             ++i) {
            harness->frames(1);
            SDL_Delay(1);
        }
    }
    bool press(const std::string& texture) {
        const bool pressed = harness->press(texture);
        settle();
        return pressed;
    }
    void keyBack() {
        harness->session().keyBack();
        harness->frames(1);
        settle();
    }
    // The posts' events and the analytics names from here on.
    void markLogs() {
        settle();
        reportsBefore = harness->reportEvents().size();
        analyticsBefore = harness->analyticsEvents().size();
    }
    std::vector<std::string> newReports() {
        settle();
        auto all = harness->reportEvents();
        return {all.begin() + static_cast<long>(reportsBefore), all.end()};
    }
    std::vector<std::string> newAnalytics() const {
        auto all = harness->analyticsEvents();
        return {all.begin() + static_cast<long>(analyticsBefore), all.end()};
    }

    void writeRuns(const std::vector<Run>& runs) const {
        game::ScoreLocalDB db(harness->databaseFile());
        db.getPartialData();
        game::RunRecord last;
        if (db.partialData()) {
            last = db.partialData()->back();
        } else {
            last.totalScore = 0;
            last.credit = 0;
        }
        for (const Run& run : runs) {
            game::RunRecord record;
            record.dayOfMonth = run.day;
            record.month = run.month;
            record.year = run.year;
            record.weekNumber = game::RunRecords::weekNumberOfDate(run.year, run.month, run.day);
            record.scoreValue = run.score;
            record.totalScore = last.totalScore + run.score;
            record.credit = last.credit + run.score;
            record.annoMeseGiorno = platform::fromLocalTime(run.year, run.month, run.day);
            db.savePartialData(record);
            last = record;
        }
    }
    // Sets the balance, writing one run first when there is none.
    void setBalance(int credit) const {
        if (!harness->context().records.scores.records().getCreditLocalDB()) {
            writeRuns({{2026, 5, 18, 10}});
        }
        harness->context().records.scores.records().updateOnlyCreditLocalDB(credit);
    }

    std::unique_ptr<support::GameHarness> harness;
    std::unique_ptr<WatchedAudio> audio;
    support::RecordingBrowser browser;
    std::size_t reportsBefore = 0;
    std::size_t analyticsBefore = 0;
};

template <class... T> std::vector<engine::DisplayObject*> objects(T*... shown) {
    return {static_cast<engine::DisplayObject*>(shown)...};
}

inline std::vector<std::string> texts(const std::vector<engine::TextField*>& fields) {
    std::vector<std::string> out;
    for (const engine::TextField* field : fields) {
        out.push_back(field->text());
    }
    return out;
}

// What the sqlite3 shell reads from the file, one row a line, columns split by '|'.
inline std::string sqliteShell(const std::filesystem::path& file, const std::string& query) {
    const std::string command = "sqlite3 -readonly '" + file.string() + "' \"" + query + "\"";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

} // namespace menu_test
