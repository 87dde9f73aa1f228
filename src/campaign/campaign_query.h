// What the engine asks of the running campaign without depending on it: the objectives that
// have ended so far. The default answers from the running game's campaign; tests may install
// their own.
#ifndef QV_CAMPAIGN_CAMPAIGN_QUERY_H
#define QV_CAMPAIGN_CAMPAIGN_QUERY_H

#include <vector>

#include "app/common/services.h"

namespace qvx {

// An objective that has ended: its Id and whether it succeeded.
struct CompletedObjective {
    int id = 0;
    bool succeeded = false;
};

class CampaignQuery {
public:
    virtual ~CampaignQuery() = default;
    // Every ended objective of every player, in the campaign's order.
    virtual std::vector<CompletedObjective> getAllCompletedObjectives();
};

CampaignQuery& campaign_query();
// Installing replaces the previous query; null restores the default. The caller keeps the
// object alive while installed.
void install_campaign_query(CampaignQuery* query);

using ScopedCampaignQuery = ScopedService<CampaignQuery, campaign_query, install_campaign_query>;

}  // namespace qvx

#endif
