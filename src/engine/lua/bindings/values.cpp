#include "engine/base/asset.h"
#include "engine/base/color.h"
#include "engine/base/date_time.h"
#include "engine/lua/bindings/bindings.h"

namespace Lua {

namespace {

using Part = std::optional<float>;

template <class T>
void AddEquality(ClassBinder<T>& binder) {
    binder.Operator("__eq", [](T a, T b) { return a == b; });
}

template <class T>
ClassBinder<T> AddArithmetic(ClassBinder<T> binder) {
    AddEquality(binder);
    return binder.Operator("__add", [](T a, T b) { return a + b; })
        .Operator("__sub", [](T a, T b) { return a - b; })
        .Operator("__mul", [](T a, float b) { return a * b; })
        .Operator("__mul", [](float a, T b) { return b * a; })
        .Operator("__mul", [](T a, T b) { return a * b; })
        .Function("Lerp", [](T from, T to, float t) { return Lerp(from, to, t); });
}

template <class V>
ClassBinder<V> BindVector(State& lua, std::string_view name) {
    return AddArithmetic(lua.ValueType<V>(name))
        .Field("x", &V::x)
        .Field("y", &V::y)
        .Operator("__div", [](V a, float b) { return a / b; })
        .Operator("__unm", [](V a) { return -a; })
        .Operator("__tostring", [](V v) {
            std::string parts;
            for (int i = 0; i < V::length(); ++i) parts += fmt::format("{}{}", i ? ", " : "", v[i]);
            return "(" + parts + ")";
        });
}

template <class V>
ClassBinder<V> AddGeometry(ClassBinder<V> binder) {
    return binder.Getter("magnitude", [](V v) { return Magnitude(v); })
        .Getter("sqrMagnitude", [](V v) { return SqrMagnitude(v); })
        .Getter("normalized", [](V v) { return Normalized(v); })
        .Function("Dot", [](V a, V b) { return Dot(a, b); })
        .Function("Distance", [](V a, V b) { return Distance(a, b); })
        .Function("Angle", [](V a, V b) { return Angle(a, b); });
}

void BindVectors(State& lua) {
    AddGeometry(BindVector<Vec2>(lua, "Vec2")).Function("New", [](Part x, Part y) {
        return Vec2(x.value_or(0), y.value_or(0));
    });
    AddGeometry(BindVector<Vec3>(lua, "Vec3"))
        .Function("New", [](Part x, Part y, Part z) { return Vec3(x.value_or(0), y.value_or(0), z.value_or(0)); })
        .Field("z", &Vec3::z)
        .Function("Cross", Cross)
        .Function("MoveTowards", [](Vec3 from, Vec3 to, float step) { return MoveTowards(from, to, step); });
    BindVector<Vec4>(lua, "Vec4")
        .Function("New", [](Part x, Part y, Part z,
                            Part w) { return Vec4(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)); })
        .Field("z", &Vec4::z)
        .Field("w", &Vec4::w);
}

void BindQuat(State& lua) {
    auto quat = lua.ValueType<Quat>("Quat");
    AddEquality(quat);
    quat.Function("New", [] { return Quat(); })
        .Function("New", [](float x, float y, float z, float w) { return Quat(w, x, y, z); })
        .Field("x", &Quat::x)
        .Field("y", &Quat::y)
        .Field("z", &Quat::z)
        .Field("w", &Quat::w)
        .Getter("eulerAngles", EulerAngles)
        .Function("Euler", [](float x, float y, float z) { return Euler(x, y, z); })
        .Function("AngleAxis", AngleAxis)
        .Function("LookRotation", [](Vec3 forward) { return LookRotation(forward); })
        .Function("Inverse", Inverse)
        .Function("Slerp", Slerp)
        .Operator("__mul", [](Quat a, Quat b) { return a * b; })
        .Operator("__mul", [](Quat a, Vec3 b) { return Normalized(a) * b; })
        .Operator("__tostring", [](Quat q) { return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w); });
}

void BindShapes(State& lua) {
    AddArithmetic(lua.ValueType<Color>("Color"))
        .Function("New",
                  [](float r, float g, float b, Part a) {
                      return Color{r, g, b, a.value_or(1)};
                  })
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Operator("__tostring", [](Color c) { return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); });
    lua.ValueType<Rect>("Rect")
        .Constructor<float, float, float, float>()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Method("Contains", &Rect::Contains);
    lua.ValueType<Bounds>("Bounds")
        .Constructor<Vec3, Vec3>()
        .Field("center", &Bounds::center)
        .Field("size", &Bounds::size)
        .Getter("min", &Bounds::min)
        .Getter("max", &Bounds::max)
        .Method("Contains", &Bounds::Contains);
}

void BindDateTime(State& lua) {
    auto date = lua.ValueType<DateTime>("DateTime");
    AddEquality(date);
    date.Getter("year", &DateTime::year)
        .Getter("month", &DateTime::month)
        .Getter("day", &DateTime::day)
        .Getter("hour", &DateTime::hour)
        .Getter("minute", &DateTime::minute)
        .Getter("second", &DateTime::second)
        .Getter("dayOfWeek", &DateTime::dayOfWeek)
        .Method("AddSeconds", &DateTime::AddSeconds)
        .Method("Format", &DateTime::Format)
        .Operator("__sub", &DateTime::SecondsSince)
        .Operator("__lt", [](DateTime a, DateTime b) { return a < b; })
        .Operator("__tostring", [](DateTime d) { return d.Format("yyyy-MM-dd HH:mm:ss"); });
}

uint8_t& ByteAt(Bytes& bytes, int position) { return bytes.All()[detail::IndexOfPosition(position, bytes.size())]; }

void BindRecords(State& lua) {
    lua.Class<Bytes>("Bytes")
        .Constructor<int64_t>()
        .Constructor<ByteView>()
        .Method("ToString",
                [](Bytes& bytes, std::optional<int> offset, std::optional<int> length) {
                    const int64_t start = offset.value_or(0);
                    return AsText(bytes.Range(start, length ? *length : bytes.size() - start));
                })
        .Operator("__len", &Bytes::size)
        .Operator("get", ByteAt)
        .Operator("set", [](Bytes& bytes, int position, uint8_t value) { ByteAt(bytes, position) = value; });
    lua.Class<Asset>("Asset").Field("name", &Asset::name);
    lua.Class<TextAsset, Asset>("TextAsset").Getter("text", &TextAsset::text);
}

}  // namespace

void BindValues(State& lua) {
    BindVectors(lua);
    BindQuat(lua);
    BindShapes(lua);
    BindDateTime(lua);
    BindRecords(lua);
}

}  // namespace Lua
