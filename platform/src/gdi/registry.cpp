/*
 * Keeps drawing objects and device contexts in two owning tables keyed by their own address, so a
 * handle is checked by lookup without being dereferenced. The adopting calls move an owner in, and
 * the freeing calls erase the entry, which destroys it. The tables meet in selectedIn: a context's
 * slots and saved states each add to it, and FreeObject refuses an object until the count is back
 * at zero.
 */
#include "gdi/registry.h"

#include <unordered_map>

namespace platform::detail {

namespace {

// Built on the first call, so the table exists even if a static initialiser in another file adopts
// an object.
std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>>& Objects() {
  static std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>> objects;
  return objects;
}

std::unordered_map<const DeviceContext*, std::unique_ptr<DeviceContext>>& Contexts() {
  static std::unordered_map<const DeviceContext*, std::unique_ptr<DeviceContext>> contexts;
  return contexts;
}

void Unselect(DeviceContext& dc) {
  for (const DeviceContext::Saved& state : dc.saved) DropSaved(state);
  dc.saved.clear();
  ReplaceSelected(dc.bitmap, static_cast<HBITMAP>(nullptr));
  ReplaceSelected(dc.brush, static_cast<HBRUSH>(nullptr));
  ReplaceSelected(dc.pen, static_cast<HPEN>(nullptr));
  ReplaceSelected(dc.font, static_cast<HFONT>(nullptr));
}

}  // namespace

// Adds to the count of the live selection: a pen that is selected and also held by one saved state
// stands at 2.
void HoldSaved(const DeviceContext::Saved& state) {
  for (GdiObject* obj : {static_cast<GdiObject*>(state.bitmap), static_cast<GdiObject*>(state.brush),
                         static_cast<GdiObject*>(state.pen), static_cast<GdiObject*>(state.font)}) {
    if (obj) ++obj->selectedIn;
  }
}

void DropSaved(const DeviceContext::Saved& state) {
  for (GdiObject* obj : {static_cast<GdiObject*>(state.bitmap), static_cast<GdiObject*>(state.brush),
                         static_cast<GdiObject*>(state.pen), static_cast<GdiObject*>(state.font)}) {
    if (obj) --obj->selectedIn;
  }
}

GdiObject* AdoptObject(std::unique_ptr<GdiObject> obj) {
  // The address is taken before the move, which leaves obj empty.
  GdiObject* handle = obj.get();
  if (handle) Objects().emplace(handle, std::move(obj));
  return handle;
}

GdiObject* LiveObject(const void* handle) {
  if (!handle) return nullptr;
  auto& objects = Objects();
  if (auto it = objects.find(static_cast<const GdiObject*>(handle)); it != objects.end())
    return it->second.get();
  // Default bitmaps belong to their memory context, not to the registry.
  for (auto& [key, dc] : Contexts()) {
    // Compares addresses only, so a stale handle is not dereferenced here either.
    if (dc->defaultBitmap.get() == handle) return dc->defaultBitmap.get();
  }
  return nullptr;
}

bool FreeObject(HGDIOBJ obj) {
  auto& objects = Objects();
  auto it = objects.find(obj);
  // Stock and still selected objects also give false, and no error is set; DeleteObject tests for
  // both beforehand.
  if (it == objects.end() || it->second->stock || it->second->selectedIn > 0) return false;
  objects.erase(it);
  return true;
}

HDC AdoptDC(std::unique_ptr<DeviceContext> dc) {
  HDC handle = dc.get();
  Contexts().emplace(handle, std::move(dc));
  return handle;
}

DeviceContext* LiveDC(HDC hdc) {
  auto& contexts = Contexts();
  if (hdc) {
    if (auto it = contexts.find(hdc); it != contexts.end()) return it->second.get();
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool FreeDC(HDC hdc) {
  auto& contexts = Contexts();
  auto it = contexts.find(hdc);
  if (it == contexts.end()) return false;
  // Must come before the erase: it lowers the counts of the selected objects, and the context's
  // own default bitmap, which may be one of them, dies with the context. Without it the other
  // objects would stay undeletable.
  Unselect(*it->second);
  contexts.erase(it);
  return true;
}

}  // namespace platform::detail
