// Finds the pool item a widget belongs to (the nearest object up its hierarchy carrying a
// PoolItem, else the widget's own object) and gives it back to the object pool. Used by the
// widgets that close their own item; it never destroys anything.
#pragma once

#include "engine/core/GameObject.h"

/// The pool item that `widget` is part of.
engine::GameObject& OwningPoolItem(engine::GameObject& widget);
/// Returns that item to the pool (its closing animation plays first for "UI" items).
void ReturnOwningPoolItem(engine::GameObject& widget);
