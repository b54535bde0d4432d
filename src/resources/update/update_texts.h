#pragma once

#include <string_view>

/// The update view's texts, which cannot come from the bundles that it is about to fetch.
struct UpdateTexts {
    std::string_view firstinitmes;
    std::string_view initmes;
    std::string_view tipmes;
    std::string_view okmes;
    std::string_view tipmes1;
    std::string_view tipmes2;
    std::string_view tipmes3;
    std::string_view tipmes4;
    std::string_view tipmes5;
    std::string_view tipmes6;
    std::string_view checkMes;
    std::string_view checkMesing;
    std::string_view downMes;
    std::string_view androidUpdate;
    std::string_view shopUpdate;
};

constexpr UpdateTexts kChineseUpdateTexts{
    .firstinitmes = "解压资源中",
    .initmes = "初始化中",
    .tipmes = "提示",
    .okmes = "确定",
    .tipmes1 = "连接服务器失败,请重试!",
    .tipmes2 = "安装失败，将打开网页进行安装!",
    .tipmes3 = "下载版本失败，请重试!",
    .tipmes4 = "网络不稳定，请重试!",
    .tipmes5 = "资源检测失败,请重试",
    .tipmes6 = "存储空间不足，请清理后重试!",
    .checkMes = "开始检测资源",
    .checkMesing = "检测资源中",
    .downMes = "资源需要更新，大小为",
    .androidUpdate = "游戏拥有新版本，大小为:",
    .shopUpdate = "游戏拥有新版本，请前往商店进行升级",
};

constexpr UpdateTexts kEnglishUpdateTexts{
    .firstinitmes = "DecompressResources",
    .initmes = "Initializing",
    .tipmes = "Tip",
    .okmes = "OK",
    .tipmes1 = "Failed connect to the server, Please try again!",
    .tipmes2 = "Installation failed, Will open web for installation!",
    .tipmes3 = "Download failed, Please try again!",
    .tipmes4 = "The network is unstable, Please try again!",
    .tipmes5 = "Resource detection failed, Please try again!",
    .tipmes6 = "Not enough storage space, Please free some and try again!",
    .checkMes = "StartCheckResources",
    .checkMesing = "Check Resources",
    .downMes = "Resource needs to be updated, file size:",
    .androidUpdate = "New update available, file size:",
    .shopUpdate = "Please go to the store to update!",
};
