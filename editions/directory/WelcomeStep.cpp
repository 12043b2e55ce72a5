#include "editions/directory/WelcomeStep.h"

#include <cstdlib>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"

namespace {
constexpr const char* kFlagName = "IniFlag";
}

CWelcomeStep::CWelcomeStep(CRegistrySettings& settings, const EditionSettings& edition) : m_settings(settings)
{
    m_settings.SetKey(HKEY_CURRENT_USER, (std::string("Software\\") + kMakerKey + "\\" + edition.productKey).c_str());
}

bool CWelcomeStep::ShouldShow()
{
    const std::string flag = m_settings.GetString(kEngineKey, kFlagName, "1");
    return std::strtol(flag.c_str(), nullptr, 10) != 0;
}

void CWelcomeStep::DontShowAgain()
{
    m_settings.SetString(kEngineKey, kFlagName, "0");
}

std::string CWelcomeStep::DemoBasePath(const std::string& programFolder)
{
    return programFolder + "/Exemples/Demo QVT/demo.qvt";
}
