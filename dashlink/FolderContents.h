#pragma once
// The items of a repository folder: a reply "ResponseData" with one "Item" per item.

#include <string>
#include <vector>

#include "dashlink/Response.h"
#include "groundwork/XmlUtil.h"

inline constexpr double kDashFolderNotFound = 1400;
inline constexpr double kDashFolderBadGuid = 1401;
inline constexpr double kDashNotAFolder = 1402;

// One item as the server wrote it: dates, size and type are the server's texts.
class CFolderItem {
 public:
  const std::u16string& GetUniqueId() const { return m_uniqueId; }
  const std::u16string& GetParentId() const { return m_parentId; }
  const std::u16string& GetOwnerId() const { return m_ownerId; }
  const std::u16string& GetName() const { return m_name; }
  const std::u16string& GetDescription() const { return m_description; }
  const std::u16string& GetCreated() const { return m_created; }
  const std::u16string& GetModified() const { return m_modified; }
  const std::u16string& GetSize() const { return m_size; }
  bool GetIsLocked() const { return m_isLocked; }
  const std::u16string& GetLockedBy() const { return m_lockedBy; }
  bool GetIsPublic() const { return m_isPublic; }
  const std::u16string& GetItemType() const { return m_itemType; }
  const std::u16string& GetItemTypeDescription() const { return m_itemTypeDescription; }

  void SetUniqueId(const std::u16string& value) { m_uniqueId = value; }
  void SetParentId(const std::u16string& value) { m_parentId = value; }
  void SetOwnerId(const std::u16string& value) { m_ownerId = value; }
  void SetName(const std::u16string& value) { m_name = value; }
  void SetDescription(const std::u16string& value) { m_description = value; }
  void SetCreated(const std::u16string& value) { m_created = value; }
  void SetModified(const std::u16string& value) { m_modified = value; }
  void SetSize(const std::u16string& value) { m_size = value; }
  void SetIsLocked(bool value) { m_isLocked = value; }
  void SetLockedBy(const std::u16string& value) { m_lockedBy = value; }
  void SetIsPublic(bool value) { m_isPublic = value; }
  void SetItemType(const std::u16string& value) { m_itemType = value; }
  void SetItemTypeDescription(const std::u16string& value) { m_itemTypeDescription = value; }

 private:
  std::u16string m_uniqueId;
  std::u16string m_parentId;
  std::u16string m_ownerId;
  std::u16string m_name;
  std::u16string m_description;
  std::u16string m_created;
  std::u16string m_modified;
  std::u16string m_size;
  bool m_isLocked = false;
  std::u16string m_lockedBy;
  bool m_isPublic = false;
  std::u16string m_itemType;
  std::u16string m_itemTypeDescription;
};

class IGetFolderContentsResponse : public virtual IResponse {
 public:
  ~IGetFolderContentsResponse() override = default;
  // Appends one new item (the caller's) per "Item" of the reply.
  virtual void GetFolderContents(std::vector<CFolderItem*>& items) = 0;
};

class CGetFolderContentsResponse : public CBaseResponse, public IGetFolderContentsResponse {
 public:
  CGetFolderContentsResponse();
  ~CGetFolderContentsResponse() override;
  void ParseServerResponse() override;
  void GetFolderContents(std::vector<CFolderItem*>& items) override;
  virtual void InitErrorMaps();

  static CFolderItem* GetFolderItemFromNode(_xmlNode* node);
  // The text of the first child element of that name (ASCII case ignored); empty when none.
  static std::u16string GetValueFromChildNode(_xmlNode* node, const char* name);
  // A flag text: false when it holds an "f" in either case ("false", "False"), true
  // otherwise, a missing flag included.
  static bool ReadFlag(const std::u16string& text);

 private:
  groundwork::XmlDocHandle m_replyDocument;  // the last reply parsed
};
