#pragma once
// The component model: objects with a class name and message dispatch, components with an
// owner, a unique name and free notification, string lists that carry objects, and byte
// streams with a position (TStringStream holds its bytes in a string).
//
// Events are plain closures: copy one to keep it, assign {} to detach it, assign the copy
// to restore it. Our objects decide when they fire (see EventTable.h); nothing outside
// the class library fires them.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

namespace vcl {

class TObject;
class TComponent;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Errors of the class library (EComponentError, EInvalidOperation, EListError, EResNotFound); `what()`
// holds the message in UTF-8, Message() the same text as the library writes it.
class Exception : public std::runtime_error {
 public:
  explicit Exception(std::u16string message);
  const std::u16string& Message() const { return m_message; }

 private:
  std::u16string m_message;
};
class EComponentError : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EListError : public Exception {
  using Exception::Exception;
};
// A resource the program asked for is not there.
class EResNotFound : public Exception {
  using Exception::Exception;
};
class EStreamError : public Exception {
  using Exception::Exception;
};

class TObject {
 public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The unqualified name of the most derived class ("TForm", "TAboutBox").
  std::u16string ClassName() const;
  // Runs after construction of the most derived class when the object is made with New().
  virtual void AfterConstruction() {}
  // Hands a message to its handler; the base passes it to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message) {}
};

// Makes an object and runs its AfterConstruction (forms fire OnCreate there).
template <class T, class... Args>
T* New(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  object->AfterConstruction();
  return object;
}

class TPersistent : public TObject {
 public:
  // Copies the state of `Source`; the base knows no source and raises EInvalidOperation.
  virtual void Assign(const TPersistent& Source);
};

enum class TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned { csLoading = 1, csDestroying = 2, csDesigning = 4 };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return m_owner; }
  const std::u16string& Name() const { return m_name; }
  // A name must be an identifier and unique (ignoring case) among the owner's components;
  // an empty name is always allowed. Otherwise EComponentError, except for the components
  // that name themselves (forms, frames, data modules: a second instance of a dialog
  // is named "AboutBox_1").
  void SetName(std::u16string_view name);
  std::intptr_t Tag() const { return m_tag; }
  void SetTag(std::intptr_t tag) { m_tag = tag; }
  unsigned ComponentState() const { return m_state; }
  bool Destroying() const { return (m_state & csDestroying) != 0; }

  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  // The owned component of that name (ignoring case), or null.
  TComponent* FindComponent(std::u16string_view name) const;

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  // `AComponent` hears (Notification with opRemove) when this component is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  // Told when a component is inserted into or removed from the owner, and when a
  // component that asked for free notification goes; passed on to owned components.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Lets a subclass follow its name (controls name their widget after it).
  virtual void NameChanged() {}
  // True for components whose name, when taken in the owner, gets a suffix "_1", "_2", ...
  virtual bool RenamesOnClash() const { return false; }
  void SetDestroying() { m_state |= csDestroying; }

 private:
  void ValidateRename(std::u16string_view name) const;
  void NotifyOwned(TComponent* AComponent, TOperation Operation);

  TComponent* m_owner = nullptr;
  std::u16string m_name;
  std::intptr_t m_tag = 0;
  unsigned m_state = 0;
  std::vector<TComponent*> m_components;
  std::vector<TComponent*> m_freeNotifies;
};

// Watches one component while code runs handlers that may free it: Gone tells whether it
// was freed since the watch began.
class TFreeWatch final : public TComponent {
 public:
  explicit TFreeWatch(TComponent* watched);
  ~TFreeWatch() override;
  TFreeWatch(const TFreeWatch&) = delete;
  TFreeWatch& operator=(const TFreeWatch&) = delete;
  bool Gone() const { return m_watched == nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* m_watched;
};

// True when `name` can be a component name: a letter or '_' followed by letters, digits
// and '_'.
bool IsValidIdent(std::u16string_view name);

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings, each with an object (not owned).
class TStrings : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual const std::u16string& Strings(int index) const = 0;
  virtual void SetStrings(int index, std::u16string_view text) = 0;
  virtual TObject* Objects(int index) const = 0;
  virtual void SetObjects(int index, TObject* object) = 0;
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void InsertObject(int index, std::u16string_view text, TObject* object) = 0;
  virtual int AddObject(std::u16string_view text, TObject* object);
  int Add(std::u16string_view text) { return AddObject(text, nullptr); }
  void Insert(int index, std::u16string_view text) { InsertObject(index, text, nullptr); }
  void AddStrings(const TStrings& strings);
  void Assign(const TPersistent& Source) override;
  virtual int IndexOf(std::u16string_view text) const;
  int IndexOfObject(const TObject* object) const;
  // "name=value" lines.
  int IndexOfName(std::u16string_view name) const;
  std::u16string Names(int index) const;
  std::u16string Values(std::u16string_view name) const;
  // Sets the value of `name`; an empty value removes the line.
  void SetValues(std::u16string_view name, std::u16string_view value);
  // The lines, each ended by CR LF; the setter splits at CR LF, LF or CR.
  std::u16string Text() const;
  void SetText(std::u16string_view text);
  // Comma-separated, with double quotes around items holding spaces, commas or quotes.
  std::u16string CommaText() const;
  void SetCommaText(std::u16string_view text);
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return m_updateCount > 0; }

 protected:
  // Text comparison for IndexOf and sorting: ignoring case unless CaseSensitive.
  virtual int CompareStrings(std::u16string_view a, std::u16string_view b) const;
  virtual void SetUpdateState(bool updating) {}
  void CheckIndex(int index, int count) const;

 private:
  int m_updateCount = 0;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(m_items.size()); }
  const std::u16string& Strings(int index) const override;
  void SetStrings(int index, std::u16string_view text) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  void Clear() override;
  void Delete(int index) override;
  void InsertObject(int index, std::u16string_view text, TObject* object) override;
  int AddObject(std::u16string_view text, TObject* object) override;
  int IndexOf(std::u16string_view text) const override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;

  // Binary search of a sorted list: true when found; `index` is the match or the place
  // where the text would go.
  bool Find(std::u16string_view text, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return m_duplicates; }
  void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }
  bool CaseSensitive() const { return m_caseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  // When true, the list frees its objects as they leave it.
  bool OwnsObjects() const { return m_ownsObjects; }
  void SetOwnsObjects(bool owns) { m_ownsObjects = owns; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  int CompareStrings(std::u16string_view a, std::u16string_view b) const override;
  void SetUpdateState(bool updating) override;

 private:
  struct Item {
    std::u16string text;
    TObject* object = nullptr;
  };
  void Changing();
  void Changed();
  void FreeObject(TObject* object);

  std::vector<Item> m_items;
  bool m_sorted = false;
  bool m_caseSensitive = false;
  bool m_ownsObjects = false;
  TDuplicates m_duplicates = TDuplicates::dupIgnore;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Bytes read and written at a position. Counts below 0 read or write nothing.
class TStream : public TObject {
 public:
  // The bytes read into `buffer` (fewer at the end of the stream).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // The bytes written from `buffer`, replacing those at the position and extending the
  // stream past its end.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position and returns it.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  // Cuts the stream or extends it with zero bytes; EStreamError when it cannot grow.
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  std::int64_t Size();
};

// A stream over bytes held in a string (text as UTF-8). A seek stays within [0, Size];
// cutting the stream below the position moves the position to the new end.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string data = {});

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

  const std::string& DataString() const { return m_data; }
  // Up to `count` bytes from the position on, which moves past them.
  std::string ReadString(std::int64_t count);
  void WriteString(std::string_view text) { Write(text.data(), static_cast<std::int64_t>(text.size())); }

 private:
  std::string m_data;
  std::int64_t m_position = 0;
};

}  // namespace vcl
