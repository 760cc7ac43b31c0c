/*
 * Climbs from a widget, itself included, to the first object with a PoolItem and hands that object
 * to the pool.
 */
#include "game/ui/UIPoolReturn.h"

#include "game/framework/ObjectPool.h"
#include "game/framework/PoolItem.h"

using namespace engine;

GameObject& OwningPoolItem(GameObject& widget)
{
    for (GameObject* go = &widget; go; go = go->GetParent())
    {
        if (go->GetComponent<PoolItem>())
        {
            return *go;
        }
    }
    return widget;
}

void ReturnOwningPoolItem(GameObject& widget) { ObjectPool::Instance()->ReturnItemToPool(&OwningPoolItem(widget)); }
