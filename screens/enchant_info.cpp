/*
 * Fills both labels once, when the screen starts, from the upgrade level in the save; a level
 * changed afterwards is not shown until the next start.
 */
#include "screens/enchant_info.h"

#include "data/util_controller.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"

namespace {
void SetText(engine::GameObject* object, const std::string& value) {
    // A missing object, or one without a Text component, is skipped, so the other label still gets
    // its value.
    if (auto* text = object ? object->GetComponent<engine::Text>() : nullptr) text->text = value;
}
}  // namespace

void EnchantInfo::Start() {
    const int level = utilController->mySaveData.enchatExpLevel;
    SetText(textLevel, "강화 레벨 " + std::to_string(level));
    SetText(textCost,
            "다음 강화 비용: " +
                UtilController::GetThousandCommaText(UtilController::calcNeedGold(level)) +
                " 골드");
}

void EnchantInfo::Register(engine::Registry& registry) {
    registry.Register<EnchantInfo>("EnchantInfo")
        .Field("textLevel", &EnchantInfo::textLevel)
        .Field("textCost", &EnchantInfo::textCost)
        .Field("utilController", &EnchantInfo::utilController);
}
