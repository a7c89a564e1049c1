// The presenting of the picture in the window, by one of two paths: the renderer's textures
// (a GPU draws them), or, where OpenGL would draw in software, the host itself straight into
// the window's own pixels, only what changed. Either way the picture is enlarged by whole
// factors without smoothing, then once, smoothly, into the letterboxed 4:3 rectangle.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window/pages_ahead.h"
#include "platform/window/picture_geometry.h"
#include "platform/window/picture_present.h"

struct CluePanelView;

struct Presenter {
  Presenter();
  // Chooses the path for the window; false, with a message, when neither can be had.
  bool Open(SDL_Window* window);
  void Close();
  // The picture's place, after the window's size as it is now.
  void UpdateGeometry();
  const PictureGeometry& Geometry() const { return geometry_; }
  // Shows the PC's picture; whole: the whole window again (it was exposed or resized).
  void Present(bool whole);
  // The renderer lost its textures (whole: the device itself); they are made again.
  void DeviceReset();
  // The clue panel drawn beside the picture (or over it in a 4:3 full screen).
  void Attach(CluePanelView* panel) { panel_ = panel; }
  void SetFullscreen(bool on) { fullscreen_ = on; }

 private:
  bool ChooseSurface();
  void PresentTextures();
  void PresentSurface(bool whole);
  void DestroyTextures();

  SDL_Window* window_ = nullptr;
  bool surfacePath_ = false;
  ShownPicture shown_;
  SharpScaler scaler_;
  std::vector<PixelRect> rects_;
  std::vector<SDL_Rect> windowRects_;
  std::vector<uint32_t> stage_;  // scaled pixels for a window of another pixel format
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // 640 x 350, the composed picture
  SDL_Texture* sharp_ = nullptr;    // the picture enlarged by whole factors
  int sharpFx_ = 0, sharpFy_ = 0;
  int maxTexture_ = 4096;
  // The composed picture, 0xRRGGBB: zeroed memory that is not touched before the first
  // present, so that its pages can be mapped in beside the window's.
  struct FreeMemory {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint32_t[], FreeMemory> rgb_;
  PictureGeometry geometry_;
  SDL_Rect surfaceDst_{0, 0, 0, 0};  // where the window's pixels hold the picture
  CluePanelView* panel_ = nullptr;
  bool fullscreen_ = false;
  PagesAhead pagesAhead_;  // the first surface's pages, mapped in before its first present
};
