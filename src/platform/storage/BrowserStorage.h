#pragma once
// In the browser the data directory is a folder in memory that the page copies to and from its
// IndexedDB (the page's runtime.js mounts it before the program starts and fills it from the
// database). Flush hands what was written since over to the database: after every whole-file
// write and whenever the page is hidden. Elsewhere files are on the disk already and Flush does
// nothing.
namespace ct::BrowserStorage {

void Flush();

}  // namespace ct::BrowserStorage
