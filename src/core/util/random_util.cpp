/*
 * Makes seeds from the clock and random Chinese names from fixed character tables. A name takes
 * one draw for the surname, one for the length of the given name and one for each of its
 * characters. It is built in UTF-32, where table offsets count characters, and encoded at the end.
 */
#include "core/util/random_util.h"

#include "engine/base/text.h"
#include "engine/scene/clock.h"

namespace {

/// The Hundred Family Surnames in their classic order: those of one character, then those of two.
constexpr std::u32string_view Xing =
    U"赵钱孙李周吴郑王冯陈楮卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章"
    U"云苏潘葛奚范彭郎鲁韦昌马苗凤花方俞任袁柳酆鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常"
    U"乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧尹姚邵湛汪祁毛禹狄米贝明臧计伏成戴谈宋茅庞"
    U"熊纪舒屈项祝董梁杜阮蓝闵席季麻强贾路娄危江童颜郭梅盛林刁钟徐邱骆高夏蔡田樊胡凌霍"
    U"虞万支柯昝管卢莫经房裘缪干解应宗丁宣贲邓郁单杭洪包诸左石崔吉钮龚程嵇邢滑裴陆荣翁"
    U"荀羊於惠甄麴家封芮羿储靳汲邴糜松井段富巫乌焦巴弓牧隗山谷车侯宓蓬全郗班仰秋仲伊宫"
    U"宁仇栾暴甘钭厉戎祖武符刘景詹束龙叶幸司韶郜黎蓟薄印宿白怀蒲邰从鄂索咸籍赖卓蔺屠蒙"
    U"池乔阴郁胥能苍双闻莘党翟谭贡劳逄姬申扶堵冉宰郦雍郤璩桑桂濮牛寿通边扈燕冀郏浦尚农"
    U"温别庄晏柴瞿阎充慕连茹习宦艾鱼容向古易慎戈廖庾终暨居衡步都耿满弘匡国文寇广禄阙东"
    U"欧殳沃利蔚越夔隆师巩厍聂晁勾敖融冷訾辛阚那简饶空曾毋沙乜养鞠须丰巢关蒯相查后荆红"
    U"游竺权逯盖益桓公仉督晋楚阎法汝鄢涂钦归海岳帅缑亢况后有琴商牟佘佴伯赏墨哈谯笪年爱"
    U"阳佟万俟司马上官欧阳夏侯诸葛闻人东方赫连皇甫尉迟公羊澹台公冶宗政濮阳淳于单于太叔"
    U"申屠公孙仲孙轩辕令狐钟离宇文长孙慕容鲜于闾丘司徒司空亓官司寇子车颛孙端木巫马公西"
    U"漆雕乐正壤驷公良拓跋夹谷宰父谷梁段干百里东郭南门呼延羊舌微生梁丘左丘东门西门南宫";
constexpr int kSingleSurnames = 442;
constexpr int kSurnames = 501;
// 442 surnames of one character and 59 of two make 442 + 118 = 560 characters.
static_assert(Xing.size() == 2 * kSurnames - kSingleSurnames);

constexpr std::u32string_view _lastNameMan =
    U"刚伟勇毅俊峰强军平保东文辉力明永健世广志义兴良海山仁波宁贵福生龙元全国胜学祥才发"
    U"武新利清飞彬富顺信子杰涛昌成康星光天达安岩中茂进林有坚和彪博诚先敬震振壮会思群豪"
    U"心邦承乐绍功松善厚庆磊民友裕河哲江超浩亮政谦亨奇固之轮翰朗伯宏言若鸣朋斌梁栋维启"
    U"克伦翔旭鹏泽晨辰士以建家致树炎德行时泰盛雄琛钧冠策腾楠榕风航弘";

constexpr std::u32string_view _lastNameWoMan =
    U"秀娟英华慧巧美娜静淑惠珠翠雅芝玉萍红娥玲芬芳燕彩春菊兰凤洁梅琳素云莲真环雪荣爱妹"
    U"霞香月莺媛艳瑞凡佳嘉琼勤珍贞莉桂娣叶璧璐娅琦晶妍茜秋珊莎锦黛青倩婷姣婉娴瑾颖露瑶"
    U"怡婵雁蓓纨仪荷丹蓉眉君琴蕊薇菁梦岚苑婕馨瑗琰韵融园艺咏卿聪澜纯毓悦昭冰爽琬茗羽希"
    U"宁欣飘育滢馥筠柔竹霭凝鱼晓欢霄枫芸菲寒伊亚宜可姬舒影荔枝思丽墨";

}  // namespace

int Util::GetRandomSeed() { return static_cast<int>(Time::UtcNow().FileTime()); }

std::string Util::GetRandomName(bool boy) {
    const int n = GetRandom(0, kSurnames);
    // The pairs start at offset 442: n = 442 gives 884 - 442 = 442, and the last, n = 500, gives
    // 558.
    std::u32string name(n < kSingleSurnames ? Xing.substr(n, 1) : Xing.substr(2 * n - kSingleSurnames, 2));
    const std::u32string_view given = boy ? _lastNameMan : _lastNameWoMan;
    // The upper bound is excluded, so this adds one or two characters, and both may be the same.
    for (int count = GetRandom(1, 3); count > 0; --count) name += given[GetRandom(0, static_cast<int>(given.size()))];
    return EncodeUtf8(name);
}
