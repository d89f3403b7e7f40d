/*
 * Holds the fixed list of site classifications and builds the text that a chosen one puts into the
 * document. classificationItems exposes the names in table order and leaves sorting to the dialog;
 * classificationInsert takes free text, which need not be one of them.
 */
#include "dialogs/classification.h"

#include "document/markupescape.h"

namespace vm::elementdialogs {
namespace {
// "Science" stands twice on purpose; "Aviation" and "Christmas" were corrected.
constexpr std::string_view kItems[] = {
    "Advertising and Marketing", "Agriculture", "Antiques", "Arts and Crafts", "Aviation", "Bar",
    "Business Banking", "Business Supplies", "Business and Economy", "Career Services", "Catalogs Children",
    "Christmas", "Commercial", "Communications", "Communications and Networking", "Computer Multimedia",
    "Computers", "Construction", "Consumer", "Consumer Children", "Consumer Electronics", "Design", "Drinks",
    "Education", "Emergency Services", "Engineering", "Entertainment", "Entertainment - Information",
    "Entertainment - Software", "Entertainment - Support", "Entertainment - Site", "Family", "Family - Services",
    "Flags", "Flowers", "Flowers and Gardening", "Food and Beverage", "Freelance Services", "Fund Raising",
    "General Hardware", "General Merchandise", "General Software", "Gift Baskets", "Gifts Government", "Hardware",
    "Hardware Peripherals", "Health", "Health Nursing", "Hobbies", "Human Resources", "Index Site", "Internet",
    "Internet Services", "Macintosh", "Mass Storage", "Math", "Media", "Media Services", "Medical",
    "Medical Dentistry", "Medical Equipment", "Museums", "Personal", "Recreational", "Science",
    "Security Services", "Social", "Science", "Software", "Sports", "Tourism", "Airlines", "Travel Agents",
    "Veterinary", "Web Hosting", "Web Programming",
};
// The array takes its size from the list, so this check stops the build when an entry is added or
// lost by accident; change the number along with the list.
static_assert(std::size(kItems) == 76);
} // namespace

// Refers to constants that last for the whole run, so the result can be kept without a copy.
std::span<const std::string_view> classificationItems()
{
    return kItems;
}

// Value mode returns "Health" as "Health"; meta mode wraps it in a complete meta element.
QString classificationInsert(ClassificationMode mode, const QString& text)
{
    if (mode == ClassificationMode::Value)
        return text;
    // The text lands between double quotes here, so it goes through attributeValue first; value
    // mode skips that step.
    return QStringLiteral("<meta name=\"classification\" content=\"") + attributeValue(text) + QStringLiteral("\">");
}

} // namespace vm::elementdialogs
