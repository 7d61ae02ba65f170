#pragma once
// The server's templates of one type: every "Item" of the reply, wherever it stands.

#include <string>
#include <vector>

#include "dashlink/Response.h"
#include "groundwork/XmlUtil.h"

class CTemplateInfo {
 public:
  CTemplateInfo() = default;
  CTemplateInfo(const std::u16string& name, const std::u16string& id, const std::u16string& key,
                const std::u16string& created, const std::u16string& createdBy, const std::u16string& description,
                const std::u16string& category)
      : m_created(created),
        m_createdBy(createdBy),
        m_category(category),
        m_description(description),
        m_name(name),
        m_key(key),
        m_id(id) {}

  const std::u16string& GetCreated() const { return m_created; }
  const std::u16string& GetCreatedBy() const { return m_createdBy; }
  const std::u16string& GetCategory() const { return m_category; }
  const std::u16string& GetDescription() const { return m_description; }
  const std::u16string& GetName() const { return m_name; }
  const std::u16string& GetKey() const { return m_key; }
  const std::u16string& GetId() const { return m_id; }
  void SetCreated(const std::u16string& value) { m_created = value; }
  void SetCreatedBy(const std::u16string& value) { m_createdBy = value; }
  void SetCategory(const std::u16string& value) { m_category = value; }
  void SetDescription(const std::u16string& value) { m_description = value; }
  void SetName(const std::u16string& value) { m_name = value; }
  void SetKey(const std::u16string& value) { m_key = value; }
  void SetId(const std::u16string& value) { m_id = value; }

 private:
  std::u16string m_created;
  std::u16string m_createdBy;
  std::u16string m_category;
  std::u16string m_description;
  std::u16string m_name;
  std::u16string m_key;
  std::u16string m_id;
};

class ITemplateResponse : public virtual IResponse {
 public:
  ~ITemplateResponse() override = default;
  // Appends one new record (the caller's) per "Item" of the reply.
  virtual void GetTemplateMetadata(std::vector<CTemplateInfo*>& templates) = 0;
};

class CTemplateResponse : public CBaseResponse, public ITemplateResponse {
 public:
  CTemplateResponse();
  ~CTemplateResponse() override;
  void ParseServerResponse() override;
  void GetTemplateMetadata(std::vector<CTemplateInfo*>& templates) override;
  // The text of the child selected by that name, with "&lt;", "&gt;", "&quot;" and
  // "&nbsp;" decoded; empty when none.
  static std::u16string GetChildNodeValue(const char* name, _xmlNode* node);

 private:
  groundwork::XmlDocHandle m_replyDocument;  // the last reply parsed
};
