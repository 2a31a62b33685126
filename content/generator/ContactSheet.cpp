/*
 * Renders the picture assets whose names contain a filter text and lays them out in a grid, each
 * over a checkerboard with name and size beneath. Rendering is spread over threads, while all
 * drawing on the shared sheet happens afterwards on the calling thread, because one cairo context
 * can't be used by several threads at once.
 */
#include "ContactSheet.h"

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <thread>
#include <atomic>
#include <memory>
#include <vector>

namespace {
constexpr int kCell = 132, kThumb = 112, kLabel = 20, kColumns = 16;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            double v = ((i + j) % 2) ? 0.78 : 0.9;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}
}  // namespace

bool ContactSheet::write(const AssetList& list, const std::string& path, const std::string& only) {
    std::vector<const AssetList::Asset*> pictures;
    for (const auto& a : list.assets())
        if (a.isPicture() && a.name.find(only) != std::string::npos) pictures.push_back(&a);
    // Rounds up, so 17 pictures take two rows of 16 columns.
    int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.22);
    cairo_paint(cr);

    // Draw the thumbnails on worker threads, paste them in order.
    std::vector<std::unique_ptr<Canvas>> rendered(pictures.size());
    // Each worker takes the next free index from the counter and fills only that slot of a vector
    // already at full size, so no lock is needed. Picture callbacks run at the same time and must
    // not share changing state.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < pictures.size();)
            rendered[i] = std::make_unique<Canvas>(AssetList::render(*pictures[i]));
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may report 0, which still gives one worker. The upper limit is 8.
    for (unsigned t = 0; t < std::max(1u, std::min(8u, std::thread::hardware_concurrency())); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads) t.join();

    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& a = *pictures[i];
        double x = (i % kColumns) * kCell + (kCell - kThumb) / 2.0;
        double y = (i / kColumns) * (kCell + kLabel) + 6;
        checker(cr, x, y, kThumb, kThumb);
        // Fits the picture into the thumbnail without distortion, enlarging at most threefold: 20
        // x 20 becomes 60 x 60, while 640 x 14 shrinks to 112 wide.
        double s = std::min(3.0, std::min(double(kThumb) / a.width, double(kThumb) / a.height));
        double w = a.width * s, h = a.height * s;
        cairo_save(cr);
        cairo_translate(cr, x + (kThumb - w) / 2, y + (kThumb - h) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, rendered[i]->surface(), 0, 0);
        // Enlarged pictures keep hard pixel edges, and reduced ones are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), s >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string label = a.name;
        // Keeps the end of a long name, where the file name and frame number are.
        if (label.size() > 30) label = "…" + label.substr(label.size() - 29);
        char size[32];
        std::snprintf(size, sizeof size, " %dx%d", a.width, a.height);
        sheet.text(label, x + kThumb / 2.0, y + kThumb + 7, 8, Color(1, 1, 1), Color(), 0, kCell - 4);
        sheet.text(size, x + kThumb / 2.0, y + kThumb + 17, 7, Color(0.7, 0.8, 1), Color(), 0, kCell - 4);
        // Releases each thumbnail as soon as it is pasted, so memory falls as the sheet fills.
        rendered[i].reset();
    }
    std::string error;
    if (!sheet.writePng(path, &error)) {
        std::fprintf(stderr, "vexmoor-assets: %s\n", error.c_str());
        return false;
    }
    std::fprintf(stderr, "assets: contact sheet of %zu pictures in %s\n", pictures.size(), path.c_str());
    return true;
}
