/*
 * Reads and edits the province and city tables, where a city row points to its province through
 * ProvinceID. Listings sort by name and then by id, so rows with equal names keep a fixed order.
 * Lookups by name go the other way, from a name to the ids that the id-based calls take.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

Records<ProvinceRecord> eTavecDBCall::ShowProvince() {
    return select<Province>("SELECT ProvinceID, provincename FROM province ORDER BY provincename, ProvinceID",
                            {}, {{"provincename", &Province::ProvinceName}, {"ProvinceID", &Province::ID}},
                            "查询省份");
}

// Selects and fills the id alone, so ProvinceName stays empty in the result. Provinces sharing the
// name each give a record, lowest id first.
Records<ProvinceRecord> eTavecDBCall::ShowProvinceID(Text sprovincename) {
    return select<Province>("SELECT ProvinceID FROM province WHERE provincename = ? ORDER BY ProvinceID",
                            {sprovincename}, {{"ProvinceID", &Province::ID}}, "查询省份");
}

Rows eTavecDBCall::AddProvince(Text sprovincename) {
    return write("INSERT INTO province (provincename) VALUES (?)", {sprovincename}, "添加省份");
}

Rows eTavecDBCall::ModifyProvince(Id sProvinceID, Text sprovincename) {
    return write("UPDATE province SET provincename = ? WHERE ProvinceID = ?", {sprovincename, sProvinceID},
                 "修改省份");
}

Rows eTavecDBCall::RemoveProvince(Id sProvinceID) {
    return write("DELETE FROM province WHERE ProvinceID = ?", {sProvinceID}, "删除省份");
}

Records<CityRecord> eTavecDBCall::ShowCity(Id sProvinceID) {
    return select<City>(
        "SELECT CityID, cityname, ProvinceID FROM city WHERE ProvinceID = ? ORDER BY cityname, CityID",
        {sProvinceID},
        {{"cityname", &City::CityName}, {"ProvinceID", &City::ProvinceID}, {"CityID", &City::ID}},
        "查询城市");
}

Rows eTavecDBCall::AddCity(Text scityname, Id sProvinceID) {
    return write("INSERT INTO city (cityname, ProvinceID) VALUES (?, ?)", {scityname, sProvinceID},
                 "添加城市");
}

// Changes the name only; the city keeps its ProvinceID.
Rows eTavecDBCall::ModifyCity(Id sCityID, Text scityname) {
    return write("UPDATE city SET cityname = ? WHERE CityID = ?", {scityname, sCityID}, "修改城市");
}

Rows eTavecDBCall::RemoveCity(Id sCityID) {
    return write("DELETE FROM city WHERE CityID = ?", {sCityID}, "删除城市");
}

// The name is matched across all provinces, so same-named cities each give a record, with only ID
// filled.
Records<CityRecord> eTavecDBCall::ShowIDCity(Text scityname) {
    return select<City>("SELECT CityID FROM city WHERE cityname = ? ORDER BY CityID", {scityname},
                        {{"CityID", &City::ID}}, "查询城市");
}

} // namespace tavik
