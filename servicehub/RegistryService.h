#pragma once
// The settings store as the services see it. One class serves both the shared settings
// (kRegistryServiceGuid) and the machine-local settings (kLocalRegistryServiceGuid), each
// on its own XML file.
//
// Keys are backslash paths ("\General\Save"; leading, trailing and doubled backslashes do
// not matter, letter case does); an item holds text, read and written as text, as a number
// (a double in invariant form, "." as decimal separator) or as a bool ("1" and "0").
// Outside an update every operation reads the file and writes it back when it changed
// something; BeginUpdate and EndUpdate nest, the file is read at the outermost BeginUpdate
// and written back, only when changed, at the matching EndUpdate.
//
// GetString, GetKeyNames and GetItemNames answer texts kept by the store, valid until the
// next call of the same operation on the same store: callers copy what they keep.

#include <climits>

#include "servicehub/ServiceBroker.h"

class IRegistryService : public IBaseService {
 public:
  virtual bool OpenSettings(const char16_t* path) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual const char16_t* GetString(const char16_t* key, const char16_t* item, const char16_t* defaultValue) = 0;
  virtual bool SetString(const char16_t* key, const char16_t* item, const char16_t* value) = 0;
  virtual double GetNumeric(const char16_t* key, const char16_t* item, double defaultValue) = 0;
  virtual bool SetNumeric(const char16_t* key, const char16_t* item, double value) = 0;
  virtual bool GetBool(const char16_t* key, const char16_t* item, bool defaultValue) = 0;
  virtual bool SetBool(const char16_t* key, const char16_t* item, bool value) = 0;
  // The names of the key's sub-keys (of its items), joined by ",".
  virtual const char16_t* GetKeyNames(const char16_t* key) = 0;
  virtual const char16_t* GetItemNames(const char16_t* key) = 0;
  virtual bool KeyExists(const char16_t* key) = 0;
  virtual bool RenameKey(const char16_t* key, const char16_t* newName) = 0;  // not supported: false
  virtual bool DeleteKey(const char16_t* key) = 0;
  virtual bool MoveKey(const char16_t* key, const char16_t* target) = 0;  // not supported: false
  virtual bool ItemExists(const char16_t* key, const char16_t* item) = 0;
  virtual bool RenameItem(const char16_t* key, const char16_t* item, const char16_t* newName) = 0;  // false
  virtual bool DeleteItem(const char16_t* key, const char16_t* item) = 0;
  virtual bool MoveItem(const char16_t* key, const char16_t* item, const char16_t* target) = 0;  // false

 protected:
  ~IRegistryService() = default;
};

// The machine-local settings: exactly the operations of the shared ones.
class ILocalRegistryService : public IRegistryService {
 protected:
  ~ILocalRegistryService() = default;
};

// Brackets a group of reads and writes of a settings store for the scope it lives in, so
// that the outermost end writes the file once, whatever way the scope is left.
class CSettingsUpdate {
 public:
  explicit CSettingsUpdate(IRegistryService* store) : m_store(store) { m_store->BeginUpdate(); }
  ~CSettingsUpdate() { m_store->EndUpdate(); }
  CSettingsUpdate(const CSettingsUpdate&) = delete;
  CSettingsUpdate& operator=(const CSettingsUpdate&) = delete;

 private:
  IRegistryService* m_store;  // not owned
};

// A whole number of the settings, as a user may have typed it: a number is truncated toward
// zero and held to [low, high]; an item that is missing, empty or no number gives the
// default. A settings file is edited by hand, so no value of it may throw or overflow.
int ReadSettingInt(IRegistryService* store, const char16_t* key, const char16_t* item, int defaultValue,
                   int low = INT_MIN, int high = INT_MAX);

// Whether the settings name the user, by name or by full name; until they do, the first
// new project asks who the user is.
bool SettingsNameTheUser(IRegistryService* store);
