// The page that the benchmark renders, and its records.
#pragma once

#include <terrace/to_value.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace terrace::benchmark {

inline constexpr std::string_view friends_tpl = R"page(doctype html
html(lang="en")
  head
    meta(charset="UTF-8")
    title Friends
  body
    div.friends
      each friend in friends
        div.friend
          ul
            li Name: #{friend.name}
            li Balance: #{friend.balance}
            li Age: #{friend.age}
            li Address: #{friend.address}
            li Image:
              img(src=friend.picture)
            li Company: #{friend.company}
            li Email:
              a(href=friend.emailHref) #{friend.email}
            li About: #{friend.about}
            if friend.tags
              li Tags:
                ul
                  each tag in friend.tags
                    li #{tag}
            if friend.friends
              li Friends:
                ul
                  each subFriend in friend.friends
                    li #{subFriend.name} (#{subFriend.id}))page";
static_assert(friends_tpl.size() == 860);

struct SubFriend {
  std::int32_t id;
  std::string_view name;
};
TERRACE_RECORD(SubFriend, id, name)

struct Friend {
  std::string_view name;
  std::string_view balance;
  std::int32_t age;
  std::string_view address;
  std::string_view picture;
  std::string_view company;
  std::string_view email;
  std::string_view emailHref;
  std::string_view about;
  std::optional<std::span<const std::string_view>> tags;
  std::optional<std::span<const SubFriend>> friends;
};
TERRACE_RECORD(Friend, name, balance, age, address, picture, company, email, emailHref, about, tags,
               friends)

using Friends = std::array<Friend, 100>;

struct FriendsPage {
  const Friends* friends;
};
TERRACE_RECORD(FriendsPage, friends)

inline Friends sampleFriends() {
  static constexpr std::array<std::string_view, 7> tags = {"id",     "amet",    "non",      "ut",
                                                           "dolore", "commodo", "consequat"};
  static constexpr std::array<SubFriend, 3> related = {
      {{0, "Nora Castle"}, {1, "Felix Harbor"}, {2, "Ida Brook"}}};
  Friends friends;
  for (std::size_t i = 0; i < friends.size(); ++i) {
    friends[i] = {
        .name = "Marian Thornton",
        .balance = "$1,509.00",
        .age = static_cast<std::int32_t>(30 + i % 20),
        .address = "407 Juniper Street, Oakmere, Kansas, 5821",
        .picture = "https://example.com/m.png",
        .company = "Lanward",
        .email = "marianthornton@example.com",
        .emailHref = "mailto:marianthornton@example.com",
        .about =
            "Minim elit tempor enim voluptate labore do non nisi sint nulla deserunt officia "
            "proident excepteur.",
        .tags = tags,
        .friends = related,
    };
  }
  return friends;
}

}  // namespace terrace::benchmark
