/*
 * Serves the engine's campaign queries from the running game's campaign, and holds the query
 * object that campaign_query() hands out: a file-scope default until another is installed.
 */
#include "campaign/campaign_query.h"

#include "campaign/campaign.h"

namespace qvx {

std::vector<CompletedObjective> CampaignQuery::getAllCompletedObjectives() {
    std::vector<campaign::ObjectivePtr> ended;
    game_campaign().getAllCompletedObjectives(ended);
    std::vector<CompletedObjective> answer;
    for (const campaign::ObjectivePtr& objective : ended)
        answer.push_back(CompletedObjective{objective->id, objective->succeeded});
    return answer;
}

namespace {
CampaignQuery g_default_query;
CampaignQuery* g_query = &g_default_query;
}  // namespace

CampaignQuery& campaign_query() { return *g_query; }

void install_campaign_query(CampaignQuery* query) {
    // Null falls back to the default, so g_query is never null.
    g_query = query != nullptr ? query : &g_default_query;
}

}  // namespace qvx
