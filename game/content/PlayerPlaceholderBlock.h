// Marks where the player object and a character are put on a block: two placeholder children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class PlayerPlaceholderBlock : public engine::Component
{
public:
    engine::Ref<engine::GameObject> placeholder;
    engine::Ref<engine::GameObject> characterPlaceholder;

    /// Moves the player to `placeholder` and, when given, the character to `characterPlaceholder`.
    void Initialize(engine::GameObject* playerObj, engine::GameObject* character)
    {
        if (playerObj != nullptr && placeholder)
        {
            playerObj->GetTransform().SetPosition(placeholder->GetTransform().GetPosition());
        }
        InitPlayerCharacterOnly(character);
    }
    /// Moves only the character.
    void InitPlayerCharacterOnly(engine::GameObject* character)
    {
        if (character != nullptr && characterPlaceholder)
        {
            character->GetTransform().SetPosition(characterPlaceholder->GetTransform().GetPosition());
        }
    }
};
