/*
 * Fills a class record and registers it last, when its GUID and text are set.
 */
#include "core/model/RuntimeClass.h"

#include "core/model/RuntimeManager.h"

CRuntimeClass::CRuntimeClass(GUID guid, const char* guidText, CreateFunction create)
    : m_guid(guid), m_guidText(guidText ? guidText : ""), m_create(create) {
  CRuntimeManager::Instance().Register(this);
}
