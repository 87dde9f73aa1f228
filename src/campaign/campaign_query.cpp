#include "campaign/campaign_query.h"

namespace qvx {

std::vector<CompletedObjective> CampaignQuery::getAllCompletedObjectives() { return {}; }

namespace {
CampaignQuery g_default_query;
CampaignQuery* g_query = &g_default_query;
}  // namespace

CampaignQuery& campaign_query() { return *g_query; }

void install_campaign_query(CampaignQuery* query) {
    g_query = query != nullptr ? query : &g_default_query;
}

}  // namespace qvx
