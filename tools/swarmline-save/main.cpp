// swarmline-save: prints a save or currency file as "nrbf-neutral/1" JSON (dump) or says whether
// the game would load it (check). Reads only; never changes the file.
#include "engine/io/AtomicFile.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/PrintableText.h"
#include "game/progress/records/NeutralJson.h"
#include "game/progress/records/SaveDataCodec.h"
#include "game/progress/records/VirtualStorageDataCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// The tool tests compare this text word for word, so a change here needs one there.
constexpr const char* kUsage = "usage: swarmline-save dump|check FILE [save|vs]";

// The file's records as a neutral JSON document, or an error saying why they cannot be read.
// `expected` ("save", "vs" or "" for either) is the kind of file the caller means to read.
engine::Result<std::string> Load(const std::string& path, const std::string& expected, std::string& kind)
{
    // Loading goes in stages: read the bytes, decode them into a graph, compare the root with the
    // expected kind, then let the matching codec build the data. The first stage that fails
    // supplies the error text.
    auto bytes = engine::AtomicFile::Read(path);
    if (!bytes)
    {
        return engine::Error{bytes.ErrorMessage()};
    }
    auto graph = engine::nrbf::NrbfReader::Decode(bytes.Value());
    if (!graph)
    {
        return engine::Error{graph.ErrorMessage()};
    }
    const auto& g = graph.Value();
    const auto& root = g.Get(g.Root());
    // Only a class record has a name. An empty name therefore marks a root that is a string or an
    // array, and the messages below rely on that.
    std::string rootName = root.kind == engine::nrbf::ObjectKind::Class ? g.ClassOf(g.Root()).name : std::string();
    // For messages only; the comparisons use the name as it stands in the file.
    const std::string shownRoot = engine::Printable(rootName);
    // With an empty `expected` neither this test nor the next applies, and the root alone decides
    // how the file is read.
    if (expected == "save" && rootName != SaveDataCodec::kRootClass)
    {
        return engine::Error{"the root is " +
                             (rootName.empty() ? std::string("not a record") : "a " + shownRoot + " record") +
                             ", not a SaveData record"};
    }
    if (expected == "vs" && rootName != VirtualStorageDataCodec::kRootClass)
    {
        return engine::Error{"the root is " +
                             (rootName.empty() ? std::string("not a record") : "a " + shownRoot + " record") +
                             ", not a " + VirtualStorageDataCodec::kRootClass + " record"};
    }
    if (rootName == VirtualStorageDataCodec::kRootClass)
    {
        // Set before the data is known to be complete, so `kind` means something only when Load
        // succeeds.
        kind = "currency file";
        auto data = RequireComplete(VirtualStorageDataCodec::FromGraph(g));
        if (!data)
        {
            return engine::Error{data.ErrorMessage()};
        }
        return NeutralJson::VirtualStorage(data.Value());
    }
    // Reached with roots other than the currency record, so whatever is not a save here is a
    // foreign record, a string or an array.
    if (rootName != SaveDataCodec::kRootClass)
    {
        std::string what = rootName.empty()
                               ? std::string(root.kind == engine::nrbf::ObjectKind::String ? "a string" : "an array")
                               : "a " + shownRoot + " record";
        return engine::Error{"the root is " + what + ", neither SaveData nor " + VirtualStorageDataCodec::kRootClass};
    }
    kind = "save file";
    auto data = RequireComplete(SaveDataCodec::FromGraph(g));
    if (!data)
    {
        return engine::Error{data.ErrorMessage()};
    }
    return NeutralJson::Save(data.Value());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string expected = argc == 4 ? argv[3] : "";
    // The count is tested first, so argv[1] is not touched when it is absent. An empty fourth
    // argument is refused here, although Load takes an empty kind to mean either.
    if ((argc != 3 && argc != 4) || (std::string(argv[1]) != "dump" && std::string(argv[1]) != "check") ||
        (argc == 4 && expected != "save" && expected != "vs"))
    {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    std::string kind;
    // "check" does the same full load as "dump", JSON included, so its "ok" also means that the
    // file can be dumped.
    auto json = Load(path, expected, kind);
    if (!json)
    {
        std::fprintf(stderr, "swarmline-save: %s: %s\n", path.c_str(), json.ErrorMessage().c_str());
        return 1;
    }
    if (command == "dump")
    {
        // Written by size, without adding a line end, so the output is exactly the document.
        std::fwrite(json.Value().data(), 1, json.Value().size(), stdout);
    }
    else
    {
        std::printf("%s: ok, a readable %s\n", path.c_str(), kind.c_str());
    }
    // Output is buffered, so a full device may show up only at the flush, while ferror catches a
    // write that failed before it. Without this test the tool would exit 0 with its output lost.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
    {
        std::fprintf(stderr, "swarmline-save: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
